#pragma once
// Base of everything a canvas draws: a colour, and whether the element takes pointer hits.
// A graphic takes hits only where its node's UiRect is, so it needs one on the same node.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace eng {

class Graphic : public Component {
public:
    /// Tint; alpha 0 draws nothing but the element still takes clicks.
    ColorRGBA color{1, 1, 1, 1};
    /// Takes pointer hits (and so blocks whatever lies below it).
    bool raycastTarget = true;
};

}  // namespace eng
