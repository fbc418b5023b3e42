#pragma once
// Keeps a cluster of bodies together: every fixed step it pulls each 3D physics body of its
// node and descendants toward their common centre with a force of 1 (a unit direction, as a
// continuous force). A body at the centre (closer than 0.00001) gets a zero force. In the
// slime demo the bodies sit on the 2D circle bodies of a slime, which they drive
// (platform/physics/RigidBody.h), so the pull reaches the circles that collide in Box2D.

#include <vector>

#include "platform/physics/RigidBody.h"
#include "platform/scene/Component.h"

class SlimeAttractor : public eng::Component {
public:
    /// Closer to the centre than this, a body gets a zero force.
    static constexpr float kMinDistance = 0.00001f;

    /// Takes every PhysicsBody on an active node of its subtree, in tree order.
    void Start() override;
    /// The pull (see the header); bodies destroyed since Start are left out of the centre.
    void FixedUpdate() override;

    const std::vector<eng::Handle<eng::PhysicsBody>>& Bodies() const { return _bodies; }

private:
    std::vector<eng::Handle<eng::PhysicsBody>> _bodies;
};
