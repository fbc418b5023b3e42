/*
 * Ties the UI component types to the names and fields the component registry knows them by:
 * RegisterUiComponents enters the types, and the DeclareFields functions list the members of Image
 * and TextLabel by name.
 */
#include "platform/ui/UiComponents.h"

#include "platform/serialize/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace eng {

// The field tables of the UI components without a source of their own.
void Image::DeclareFields(FieldList<Image>& f) {
    // color and raycastTarget come from Graphic, which declares no table, so each graphic type has
    // to list them itself.
    f.Add("color", &Image::color);
    f.Add("sprite", &Image::sprite);
    f.Add("raycastTarget", &Image::raycastTarget);
    f.Add("cornerRadius", &Image::cornerRadius);
}

void TextLabel::DeclareFields(FieldList<TextLabel>& f) {
    f.Add("text", &TextLabel::text);
    f.Add("fontSize", &TextLabel::fontSize);
    f.Add("color", &TextLabel::color);
    f.Add("alignment", &TextLabel::alignment);
    f.Add("raycastTarget", &TextLabel::raycastTarget);
}

void RegisterUiComponents(ComponentRegistry& r) {
    r.Register<Canvas>("Canvas");
    r.Register<CanvasScaler>("CanvasScaler");
    r.Register<UiRect>("UiRect");
    r.Register<Image>("Image");
    r.Register<TextLabel>("TextLabel");
    r.Register<Button>("Button");
}

}  // namespace eng
