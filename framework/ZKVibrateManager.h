#pragma once
// Haptic feedback for the game: owns one vibrator, made on the first pulse and released when
// the manager goes.

#include <memory>

#include "framework/IVibrate.h"
#include "framework/ZKSingletonBehaviour.h"
#include "platform/serialize/ComponentRegistry.h"

class ZKVibrateManager : public ZKSingletonBehaviour<ZKVibrateManager> {
public:
    /// The owned vibrator, made by VibratorFactory::GetVibrator() on first access and kept.
    IVibrate& Vibrator();
    /// One pulse of the given kind on Vibrator().
    void Vibrate(VibrateType Type) { Vibrator().Vibrate(Type); }
    /// Whether a vibrator was made (and not yet released).
    bool HasVibrator() const { return _Vibrator != nullptr; }

    /// Releases and drops the vibrator, if one was made.
    void OnDestroy() override;

    static void DeclareFields(eng::FieldList<ZKVibrateManager>& f) { DeclareSingletonFields(f); }

private:
    std::unique_ptr<IVibrate> _Vibrator;
};
