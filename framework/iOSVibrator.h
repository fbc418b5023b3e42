#pragma once
// The vibrator over the haptics plugin (the phone's impact and selection generators).

#include <memory>

#include "framework/IVibrate.h"
#include "platform/haptics/HapticsPlugin.h"

class iOSVibrator : public IVibrate {
public:
    /// Over the current World's haptics plugin (one that does nothing without a World).
    iOSVibrator();
    explicit iOSVibrator(std::shared_ptr<eng::HapticsPlugin> plugin);

    void Initialize() override { plugin_->Prepare(); }
    /// Medium and Heavy play those impacts; every other value plays the selection tick.
    void Vibrate(VibrateType Type) override;
    void Release() override { plugin_->Release(); }

private:
    std::shared_ptr<eng::HapticsPlugin> plugin_;
};
