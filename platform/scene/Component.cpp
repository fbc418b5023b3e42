/*
 * Counts living component objects and works out from the flag, the destroyed mark and the node
 * whether a component is in effect. The node is held weakly, so it is locked before each use.
 */
#include "platform/scene/Component.h"

#include <atomic>

#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"

namespace eng {

namespace {
std::atomic<int64_t> liveComponents{0};
}  // namespace

Component::Component() {
    // Relaxed order is enough because the counter guards no other data.
    liveComponents.fetch_add(1, std::memory_order_relaxed);
}
Component::~Component() {
    liveComponents.fetch_sub(1, std::memory_order_relaxed);
}

int64_t Component::LiveCount() {
    return liveComponents.load(std::memory_order_relaxed);
}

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
    // Outside a scene or without a World, just the flag changes and no hook runs.
    if (n && n->GetScene() && World::HasCurrent())
        World::Current().UpdateComponentActivation(*this);
}

bool Component::IsActiveAndEnabled() const {
    auto n = node_.lock();
    return enabled_ && !IsDestroyed() && n && !n->IsDestroyed() && n->ActiveInHierarchy();
}

}  // namespace eng
