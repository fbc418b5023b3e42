/*
 * Feeds what happens around the customers into a run's report in two ways. AttachCustomerEvents
 * subscribes to the order presenter, the queue view and the coin view, and turns each notification
 * into a named JSON event for the caller's sink. AddCustomerReportFields instead reads the order
 * index and the coin count once, at the moment it is called. The components are looked up
 * separately, so a scene lacking one yields fewer events or a null field, not a failure.
 */
#include "app/CustomerReport.h"

#include <nlohmann/json.hpp>

#include "customers/CoinCounter.h"
#include "customers/CoinEffectView.h"
#include "customers/PeopleAnimationEffectView.h"
#include "customers/PeopleEffectPresenter.h"

using Brisk::SortPuzzle::PieceContainerModelPtr;

// The lookups see only the objects present at the time of the call, so this has to run after a
// scene has loaded, and again for the next scene.
void AttachCustomerEvents(eng::World& world, CustomerEventSink record, ContainerNumber number) {
    if (auto* orders = world.FindFirstObjectOfType<PeopleEffectPresenter>()) {
        orders->OnOrderShown().Subscribe(
            *orders, [record](const PeopleEffectPresenter::ShownOrder& o) {
                record("orderShown", {{"index", o.index}, {"typeId", o.typeId}});
            });
        orders->OnOrderJudged().Subscribe(
            *orders, [record, number](const PeopleEffectPresenter::Judgement& j) {
                record("orderJudged", {{"container", number(j.container)},
                                       {"typeId", j.typeId},
                                       {"success", j.success}});
            });
        orders->OnContainerGone().Subscribe(*orders,
                                            [record, number](const PieceContainerModelPtr& c) {
                                                record("containerGone", {{"container", number(c)}});
                                            });
    }
    if (auto* queue = world.FindFirstObjectOfType<PeopleAnimationEffectView>())
        queue->OnQueueMoved().Subscribe(*queue, [record](int index) {
            record("queueMoved", {{"index", index}});
        });
    if (auto* coins = world.FindFirstObjectOfType<CoinEffectView>()) {
        coins->OnCoinCreated().Subscribe(*coins, [record, number](const PieceContainerModelPtr& c) {
            record("coinCreated", {{"container", number(c)}});
        });
        coins->OnCoinArrived().Subscribe(*coins, [record, number](const PieceContainerModelPtr& c) {
            record("coinArrived", {{"container", number(c)}});
        });
    }
}

void AddCustomerReportFields(eng::World& world, nlohmann::json& report) {
    auto* orders = world.FindFirstObjectOfType<PeopleEffectPresenter>();
    // The key is written either way: null means the scene has no such component, which keeps that
    // case apart from a real 0.
    report["orderIndex"] = orders ? nlohmann::json(orders->CurrentOrderIndex()) : nullptr;
    auto* counter = world.FindFirstObjectOfType<CoinCounter>();
    report["coins"] = counter ? nlohmann::json(counter->Count()) : nullptr;
}
