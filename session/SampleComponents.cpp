/*
 * Turns a node by a step scaled to frame time and registers that component under its scene-file
 * name.
 */
#include "session/SampleComponents.h"

#include "platform/scene/World.h"

void Spinner::Update() {
    eng::SceneNode* n = _target ? _target.Get() : &Node();
    float step = _degreesPerSecond * GetWorld().GetTime().deltaTime;
    float len = glm::length(_axis);
    if (len < 1e-6f) return;  // no axis: nothing to turn around
    // Multiplying on the right turns about the local axis; 90 degrees a second at 1/60 s gives 1.5
    // degrees.
    n->SetLocalRotation(n->LocalRotation() * glm::angleAxis(glm::radians(step), _axis / len));
}

void RegisterSampleComponents(eng::ComponentRegistry& registry) {
    registry.Register<Spinner>("Spinner");
}
