#pragma once
// Supplies the vibrator of the device the game runs on: an iOSVibrator over the World's
// haptics plugin when the build has haptics (deployment setting HAPTICS_SDK, see
// platform/haptics/HapticsService.h), else EmptyVibrator, which is what the shipped settings
// give. A maker installed with SetMaker takes precedence (tests).

#include <functional>
#include <memory>

#include "framework/IVibrate.h"

class VibratorFactory {
public:
    using Maker = std::function<std::unique_ptr<IVibrate>()>;

    /// A new vibrator, already initialized.
    static std::unique_ptr<IVibrate> GetVibrator();
    /// What GetVibrator makes from now on (empty: EmptyVibrator again). Main thread only.
    static void SetMaker(Maker maker);
};
