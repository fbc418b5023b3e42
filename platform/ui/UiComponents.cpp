/*
 * Ties each UI component type to the name string the registry knows it by; the caller owns the
 * registry and nothing is kept here.
 */
#include "platform/ui/UiComponents.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace eng {

void RegisterUiComponents(ComponentRegistry& r) {
    r.Register<Canvas>("Canvas");
    r.Register<CanvasScaler>("CanvasScaler");
    r.Register<UiRect>("UiRect");
    r.Register<Image>("Image");
    r.Register<TextLabel>("TextLabel");
    r.Register<Button>("Button");
}

}  // namespace eng
