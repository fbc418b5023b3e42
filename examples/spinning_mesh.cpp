// A spinning mesh: a box under a camera and a light, turned a little every frame by a
// component of our own. The smallest complete scene of the engine layer: a World, nodes,
// components with an Update hook, game time. Runs headless for two seconds of game time and
// checks that the box turned half a turn.

#include <cmath>
#include <cstdio>

#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"

namespace {

/// Turns its node around the world's up axis at a steady speed, in game time.
class Spin : public eng::Component {
public:
    float degreesPerSecond = 90;

    void Update() override {
        const float step = degreesPerSecond * GetWorld().GetTime().deltaTime;
        Node().SetLocalRotation(glm::angleAxis(glm::radians(step), eng::axis::Up) *
                                Node().LocalRotation());
    }
};

constexpr int kFrames = 120;  // two seconds at 60 frames a second

}  // namespace

int main() {
    eng::World world;
    eng::headless::HeadlessDriver driver(world);  // 60 frames per simulated second

    eng::SceneNode* camera = world.CreateNode("Camera");
    camera->SetTag("MainCamera");
    camera->SetLocalPosition({0, 1.5f, -5});
    camera->AddComponent<eng::Camera>();

    eng::SceneNode* sun = world.CreateNode("Sun");
    sun->SetLocalEulerAngles({50, 30, 0});
    sun->AddComponent<eng::Light>();

    eng::SceneNode* box = world.CreateNode("Box");
    auto* mesh = box->AddComponent<eng::MeshRenderer>();
    mesh->mesh = "box";
    mesh->color = {0.9f, 0.35f, 0.45f, 1};
    box->AddComponent<Spin>();

    driver.Run(kFrames);

    // After 2 s at 90 degrees a second the box's forward points backwards.
    const eng::Vec3 forward = box->Forward();
    std::printf("after %d frames (%.2f s): forward (%.3f, %.3f, %.3f)\n", kFrames,
                world.GetTime().time, forward.x, forward.y, forward.z);
    const float error = glm::length(forward + eng::axis::Forward);
    if (!(error < 1e-3f)) {
        std::printf("the box should have turned 180 degrees\n");
        return 1;
    }
    return 0;
}
