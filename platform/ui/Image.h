#pragma once
// A UI rectangle filled with a colour, or with a sprite tinted by that colour.

#include <string>

#include "platform/serialize/ComponentRegistry.h"
#include "platform/ui/Graphic.h"

namespace eng {

class Image : public Graphic {
public:
    /// ResourceStore path of the sprite ("" for a plain colour); the renderer loads it, and
    /// the store refuses absolute paths and "..".
    std::string sprite;

    static void DeclareFields(FieldList<Image>& f) {
        f.Add("color", &Image::color);
        f.Add("sprite", &Image::sprite);
        f.Add("raycastTarget", &Image::raycastTarget);
    }
};

}  // namespace eng
