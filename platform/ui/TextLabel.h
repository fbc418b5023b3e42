#pragma once
// A UI text: UTF-8 text drawn inside its UiRect at a font size with an alignment.

#include <string>

#include "platform/serialize/FieldListFwd.h"
#include "platform/ui/Graphic.h"

namespace eng {

/// Where the text sits in its rectangle (stored in files as these integers).
enum class TextAlignment : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

class TextLabel : public Graphic {
public:
    /// UTF-8.
    std::string text;
    /// Glyph height in canvas units.
    float fontSize = 32;
    TextAlignment alignment = TextAlignment::MiddleCenter;

    static void DeclareFields(FieldList<TextLabel>& f);
};

}  // namespace eng
