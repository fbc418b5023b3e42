/*
 * Ties two 2D bodies together with a Box2D distance joint. Enabling only signs the component up
 * with Physics2DWorld; the joint appears when TryJoin finds both bodies ready. From then on joint_
 * stays set until Leave destroys the joint or Forget drops the pointer.
 */
#include "platform/physics2d/SpringJoint2D.h"

#include <box2d/box2d.h>

#include <cfloat>
#include <cmath>

#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PhysicsBody2D.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"

namespace eng {

void SpringJoint2D::OnEnable() {
    GetWorld().Service<Physics2DWorld>().Add(this);
}

void SpringJoint2D::OnDisable() {
    if (auto* w = GetWorld().FindService<Physics2DWorld>()) w->Remove(this);
}

bool SpringJoint2D::TryJoin() {
    if (joint_) return true;
    auto* own = Node().GetComponent<PhysicsBody2D>();
    PhysicsBody2D* other = connectedBody.TryGet();
    b2Body* a = own && own->IsActiveAndEnabled() ? own->Box2DBody() : nullptr;
    b2Body* b = other && other->IsActiveAndEnabled() ? other->Box2DBody() : nullptr;
    // Box2D does not allow a joint from a body to itself. False leaves joint_ null, so a later
    // call can try again.
    if (!a || !b || a == b) return false;
    b2DistanceJointDef def;
    def.Initialize(a, b, a->GetWorldCenter(), b->GetWorldCenter());
    // A negative, NaN or infinite distance keeps the length Initialize measured between the
    // centres.
    if (std::isfinite(distance) && distance >= 0) def.length = distance;
    // Initialize makes a rigid rod (min = max = length): a spring needs room both ways.
    def.minLength = 0;
    def.maxLength = FLT_MAX;
    float hz = std::isfinite(frequency) ? std::max(0.0f, frequency) : 0.0f;
    float ratio = std::isfinite(dampingRatio) ? std::max(0.0f, dampingRatio) : 0.0f;
    if (hz > 0) {
        // Stiffness is worked out from the bodies' masses, so one frequency suits light and heavy
        // bodies alike.
        b2LinearStiffness(def.stiffness, def.damping, hz, ratio, a, b);
    } else {
        def.minLength = def.maxLength = def.length;
    }
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = a->GetWorld()->CreateJoint(&def);
    return true;
}

void SpringJoint2D::Leave() {
    if (!joint_) return;
    // If Box2D already destroyed the joint with a body, joint_ dangles here unless Forget ran
    // first.
    joint_->GetBodyA()->GetWorld()->DestroyJoint(joint_);
    joint_ = nullptr;
}

void SpringJoint2D::DeclareFields(FieldList<SpringJoint2D>& f) {
    f.Add("connectedBody", &SpringJoint2D::connectedBody);
    f.Add("distance", &SpringJoint2D::distance);
    f.Add("frequency", &SpringJoint2D::frequency).Min(0);
    f.Add("dampingRatio", &SpringJoint2D::dampingRatio).Min(0);
}

}  // namespace eng
