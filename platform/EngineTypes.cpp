/*
 * Fills one component registry by passing it to the render, physics, UI and audio registration
 * functions, in that order.
 */
#include "platform/EngineTypes.h"

#include "platform/audio/AudioChannel.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiComponents.h"

namespace eng {

void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterRenderComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterUiComponents(registry);
    RegisterAudioComponents(registry);
}

}  // namespace eng
