#pragma once
// Makes the canvas scaler on its node fit the screen height on screens wider than the
// 640 x 1136 design (tablets), so the UI is not cut at the top and bottom. Acts once, when
// created; later screen changes are not followed.

#include "platform/core/DesignScreen.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"

class WideScreenResize : public eng::Component {
public:
    /// The design resolution (portrait).
    static constexpr eng::Vec2 ScreenSize{eng::kDesignScreenWidth, eng::kDesignScreenHeight};
    /// Height over width of the design (1.775); a screen with a smaller ratio is wider.
    float WideScreenJudgeRate;

    WideScreenResize() : WideScreenJudgeRate(ScreenSize.y / ScreenSize.x) {}

    /// Sets the CanvasScaler's match to 1 (fit the height) on a wider screen; leaves it as the
    /// scene set it otherwise, and does nothing without a scaler or a screen size.
    void Awake() override;

    static void DeclareFields(eng::FieldList<WideScreenResize>&) {}
};
