/*
 * Maps each haptic call to the word that LocalHaptics records and checks against its failure
 * settings.
 */
#include "platform/haptics/HapticsPlugin.h"

namespace eng {

const char* HapticCallName(HapticCall call) {
    switch (call) {
        case HapticCall::Prepare:
            return "prepare";
        case HapticCall::Heavy:
            return "heavy";
        case HapticCall::Medium:
            return "medium";
        case HapticCall::Selection:
            return "selection";
        case HapticCall::Release:
            return "release";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

}  // namespace eng
