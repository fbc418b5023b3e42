#pragma once
// Keeps a UI rectangle inside the screen's safe area (clear of notches and rounded corners),
// allowing 41 pixels more at the top: its anchors are clamped into the safe area in
// normalised screen units. Acts once, when created; its offsets from the anchors stay.

#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "platform/ui/UiRect.h"

class SafeAreaBounds : public eng::Component {
public:
    /// Pixels the top edge of the safe area is moved up before clamping.
    static constexpr float kTopAllowance = 41.0f;

    /// The rectangle adjusted: the node's own UiRect, taken when the component is created.
    eng::Handle<eng::UiRect> target;

    /// Takes the node's UiRect and clamps its anchors (nothing without one or without a
    /// screen size).
    void Awake() override;

    static void DeclareFields(eng::FieldList<SafeAreaBounds>&) {}

private:
    void ApplySafeArea();
};
