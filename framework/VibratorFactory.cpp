/*
 * Falls through from maker to haptics plugin to EmptyVibrator and initializes whichever it got.
 */
#include "framework/VibratorFactory.h"

#include "framework/iOSVibrator.h"
#include "platform/haptics/HapticsService.h"
#include "platform/scene/World.h"

namespace {
VibratorFactory::Maker& CurrentMaker() {
    // Built on first use, so SetMaker also works during static initialization.
    static VibratorFactory::Maker maker;
    return maker;
}
}  // namespace

std::unique_ptr<IVibrate> VibratorFactory::GetVibrator() {
    std::unique_ptr<IVibrate> v;
    if (CurrentMaker()) {
        v = CurrentMaker()();
    } else if (eng::World::HasCurrent()) {
        auto& haptics = eng::World::Current().Service<eng::HapticsService>();
        if (haptics.Present()) v = std::make_unique<iOSVibrator>(haptics.SharedPlugin());
    }
    // Also covers a maker that returns null, so the call below has an object.
    if (!v) v = std::make_unique<EmptyVibrator>();
    v->Initialize();
    return v;
}

void VibratorFactory::SetMaker(Maker maker) {
    CurrentMaker() = std::move(maker);
}
