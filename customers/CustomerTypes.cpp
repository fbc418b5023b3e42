/*
 * Binds the customer, order and coin component classes to the type names that scene files use for
 * them. Each string has to match the name stored in the scenes, so renaming a class must leave its
 * string alone unless the scenes change with it.
 */
#include "customers/CustomerTypes.h"

#include "customers/CoinCounter.h"
#include "customers/CoinEffectView.h"
#include "customers/HumanoidAnimationController.h"
#include "customers/PeopleAnimationEffectView.h"
#include "customers/PeopleEffectPresenter.h"
#include "customers/PersonModelView.h"
#include "customers/SpeechBalloon.h"
#include "platform/serialize/ComponentRegistry.h"

void RegisterCustomerComponents(eng::ComponentRegistry& registry) {
    registry.Register<HumanoidAnimationController>("HumanoidAnimationController");
    registry.Register<PersonModelView>("PersonModelView");
    registry.Register<PeopleAnimationEffectView>("PeopleAnimationEffectView");
    registry.Register<SpeechBalloon>("SpeechBalloon");
    registry.Register<PeopleEffectPresenter>("PeopleEffectPresenter");
    registry.Register<CoinEffectView>("CoinEffectView");
    registry.Register<CoinCounter>("CoinCounter");
}
