#pragma once
// Supplies the vibrator of the device the game runs on. It hands out EmptyVibrator; a
// platform with haptics installs a maker for iOSVibrator at start-up.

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
