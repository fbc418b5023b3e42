#include "platform/scene/Component.h"

#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"

namespace eng {

SceneNode& Component::Node() const {
    auto n = node_.lock();
    if (!n || n->IsDestroyed()) throw DestroyedObjectError("component's node was destroyed");
    return *n;
}

World& Component::GetWorld() const {
    return World::Current();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    auto n = node_.lock();
    if (n && n->GetScene() && World::HasCurrent())
        World::Current().UpdateComponentActivation(*this);
}

bool Component::IsActiveAndEnabled() const {
    auto n = node_.lock();
    return enabled_ && !IsDestroyed() && n && !n->IsDestroyed() && n->ActiveInHierarchy();
}

}  // namespace eng
