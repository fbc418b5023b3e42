/*
 * Gives an ad kind its text for event names; the switch has no default, so a value outside the
 * enum reaches the nullptr.
 */
#include "monetization/AdsType.h"

const char* AdsTypeName(AdsType type) {
    switch (type) {
        case AdsType::None:
            return "None";
        case AdsType::Reward:
            return "Reward";
        case AdsType::Interstitial:
            return "Interstitial";
        case AdsType::Banner:
            return "Banner";
        case AdsType::Rectangle:
            return "Rectangle";
    }
    return nullptr;
}
