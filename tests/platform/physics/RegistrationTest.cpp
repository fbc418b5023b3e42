/*
 * Fills a fresh registry through the two registration calls, then looks up the component types and
 * fields by the names in a table. After the table it creates a Camera and a PhysicsBody from their
 * entries, so the stored create and write functions are run on real objects too.
 */
#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/serialize/ComponentRegistry.h"

using namespace eng;

namespace {

// Scene files name these types and fields; a missing registration would only show as a
// scene that fails to load.
TEST(PhysicsAndCameraRegistration, TypesAndFieldsAreListed) {
    ComponentRegistry r;
    RegisterPhysicsComponents(r);
    RegisterRenderComponents(r);
    struct Expect {
        const char* type;
        std::vector<const char*> fields;
    };
    const Expect expected[] = {
        {"BoxCollider", {"center", "size"}},
        {"SphereCollider", {"center", "radius"}},
        {"RigidBody",
         {"mass", "velocity", "angularVelocity", "useGravity", "drag", "angularDrag",
          "isKinematic"}},
        {"PhysicsBody", {"mass", "useGravity", "isKinematic"}},
        {"Camera", {"fieldOfView", "nearClip", "farClip", "backgroundColor"}},
    };
    for (const Expect& e : expected) {
        const ComponentTypeInfo* info = r.Find(e.type);
        // This has to stop the test, since info is dereferenced in the field loop below.
        ASSERT_NE(info, nullptr) << e.type;
        for (const char* f : e.fields) EXPECT_NE(info->FindField(f), nullptr) << e.type << "." << f;
    }
    auto cam = r.Find("Camera")->create();
    ASSERT_NE(dynamic_cast<Camera*>(cam.get()), nullptr);
    EXPECT_EQ(r.Find("Camera")->FindField("fieldOfView")->write(*cam), 60);
    auto body = r.Find("PhysicsBody")->create();
    // An object made under the name PhysicsBody must still be usable as a RigidBody, so the cast
    // goes to that type.
    EXPECT_NE(dynamic_cast<RigidBody*>(body.get()), nullptr);
}

}  // namespace
