/*
 * Ties the vibrator's lifetime to first use and the manager's end.
 */
#include "framework/ZKVibrateManager.h"

#include "framework/VibratorFactory.h"

IVibrate& ZKVibrateManager::Vibrator() {
    if (!_Vibrator) _Vibrator = VibratorFactory::GetVibrator();
    return *_Vibrator;
}

void ZKVibrateManager::OnDestroy() {
    if (!_Vibrator) return;
    _Vibrator->Release();
    // After the reset, a later Vibrator() call makes a new one rather than returning the released
    // one.
    _Vibrator.reset();
}
