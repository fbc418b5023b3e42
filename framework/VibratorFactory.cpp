#include "framework/VibratorFactory.h"

namespace {
VibratorFactory::Maker& CurrentMaker() {
    static VibratorFactory::Maker maker;
    return maker;
}
}  // namespace

std::unique_ptr<IVibrate> VibratorFactory::GetVibrator() {
    std::unique_ptr<IVibrate> v;
    if (CurrentMaker()) v = CurrentMaker()();
    if (!v) v = std::make_unique<EmptyVibrator>();
    v->Initialize();
    return v;
}

void VibratorFactory::SetMaker(Maker maker) {
    CurrentMaker() = std::move(maker);
}
