#pragma once
// A vibrator: the haptic feedback the game asks for, by kind of pulse.

#include <cstdint>

enum class VibrateType : int32_t { Heavy = 0, Medium = 1, Selection = 2 };

class IVibrate {
public:
    virtual ~IVibrate() = default;
    /// Prepares the device's haptics.
    virtual void Initialize() = 0;
    /// One haptic pulse of the given kind.
    virtual void Vibrate(VibrateType Type) = 0;
    /// Frees the device's haptics.
    virtual void Release() = 0;
};

/// The vibrator of devices without haptics: does nothing.
class EmptyVibrator : public IVibrate {
public:
    void Initialize() override {}
    void Vibrate(VibrateType) override {}
    void Release() override {}
};
