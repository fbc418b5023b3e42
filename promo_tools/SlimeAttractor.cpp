/*
 * Gathers physics bodies once at start, then on each fixed step averages the positions of those
 * still alive and pushes each toward that average. The list is a snapshot: a body added later is
 * not pulled until Start runs again.
 */
#include "promo_tools/SlimeAttractor.h"

#include "platform/scene/SceneNode.h"

namespace {
void Collect(const eng::SceneNode& node, std::vector<eng::Handle<eng::PhysicsBody>>& out) {
    if (!node.ActiveSelf()) return;
    for (eng::PhysicsBody* b : node.GetComponents<eng::PhysicsBody>()) out.emplace_back(b);
    for (const auto& child : node.Children()) Collect(*child, out);
}
}  // namespace

void SlimeAttractor::Start() {
    _bodies.clear();
    // Collect tests each node's own flag only, so an inactive ancestor must be ruled out here.
    if (Node().ActiveInHierarchy()) Collect(Node(), _bodies);
}

void SlimeAttractor::FixedUpdate() {
    eng::Vec3 sum(0, 0, 0);
    int live = 0;
    for (const auto& h : _bodies)
        if (eng::PhysicsBody* b = h.TryGet()) {
            sum += b->Node().Position();
            ++live;
        }
    if (live == 0) return;
    const eng::Vec3 centre = sum / static_cast<float>(live);
    for (const auto& h : _bodies) {
        eng::PhysicsBody* b = h.TryGet();
        if (!b) continue;
        eng::Vec3 d = centre - b->Node().Position();
        float length = glm::length(d);
        // Offset (3, 4, 0) has length 5 and gives the force (0.6, 0.8, 0). The threshold also
        // keeps a zero length out of the division.
        b->AddForce(length > kMinDistance ? d / length : eng::Vec3(0, 0, 0));
    }
}
