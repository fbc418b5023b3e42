#pragma once
// A UI rectangle filled with a colour, or with a sprite tinted by that colour.

#include <string>

#include "platform/serialize/FieldListFwd.h"
#include "platform/ui/Graphic.h"

namespace eng {

class Image : public Graphic {
public:
    /// ResourceStore path of the sprite ("" for a plain colour); the renderer loads it, and
    /// the store refuses absolute paths and "..".
    std::string sprite;
    /// Rounded corners, canvas units (0: square). The renderer clamps it to half the
    /// shorter side and gives rounded panels a soft drop shadow.
    float cornerRadius = 0;

    static void DeclareFields(FieldList<Image>& f);
};

}  // namespace eng
