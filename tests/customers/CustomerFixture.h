#pragma once
// A small world for the customer components, built in code: a camera, a line of customers
// whose models have one keyframe track per animation state (so the state that plays can be
// read back), the stand, look-at and exit nodes and an angry burst. Stepped at 60 frames a
// second.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "customers/CustomerTypes.h"
#include "customers/HumanoidAnimationController.h"
#include "customers/PeopleAnimationEffectView.h"
#include "customers/PersonModelView.h"
#include "platform/EngineTypes.h"
#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/render/Camera.h"
#include "platform/render/ModelAnimation.h"
#include "platform/render/ParticleEffect.h"
#include "platform/serialize/ComponentRegistry.h"
#include "tests/support/SceneFields.h"

namespace customertest {

inline constexpr double kFrame = 1.0 / 60.0;
inline const std::vector<std::string> kStates = {"standing",    "walking",  "pointing",
                                                 "wheelbarrow", "whatever", "joy"};

/// Sets a component's scene fields through its field table; {"ref": "x"} names a node or a
/// component of the maps.
inline void SetFields(eng::Component& c, const nlohmann::json& fields,
                      std::map<std::string, std::shared_ptr<eng::SceneNode>> nodes,
                      std::map<std::string, std::shared_ptr<eng::Component>> components = {}) {
    SetSceneFields(c, fields, std::move(components), std::move(nodes));
}

/// {"ref": id}, unambiguously an object (a braced pair alone can read as an array).
inline nlohmann::json RefTo(const std::string& id) {
    nlohmann::json j = nlohmann::json::object();
    j["ref"] = id;
    return j;
}

inline std::shared_ptr<eng::SceneNode> SharedNode(eng::SceneNode* n) {
    return std::static_pointer_cast<eng::SceneNode>(n->shared_from_this());
}

struct Customer {
    eng::SceneNode* node = nullptr;
    PersonModelView* person = nullptr;
    HumanoidAnimationController* controller = nullptr;
    eng::ModelAnimator* animator = nullptr;
    std::string State() const { return animator->CurrentState(); }
};

/// Where the queue's markers stand; the defaults give a line along +Z from the origin.
struct QueueLayout {
    eng::Vec3 stand{0, 0, 0};
    eng::Vec3 lookAt{0, 0, -5};
    eng::Vec3 exit{-10, 0, 0};
    float span = 2;
};

class CustomerWorld : public ::testing::Test {
protected:
    CustomerWorld() : driver(world) {
        eng::RegisterEngineComponents(eng::ComponentRegistry::Global());
        RegisterCustomerComponents(eng::ComponentRegistry::Global());
        driver.SetSeed(5);
        eng::SceneNode* cam = world.CreateNode("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetPosition({0, 0, -10});
        camera = cam->AddComponent<eng::Camera>();
    }

    /// A customer with one track per state (each state a second long).
    Customer MakeCustomer(const std::string& name) {
        Customer c;
        c.node = world.CreateNode(name);
        c.person = AddRegistered<PersonModelView>(*c.node, "PersonModelView");
        c.controller =
            AddRegistered<HumanoidAnimationController>(*c.node, "HumanoidAnimationController");
        eng::SceneNode* model = world.CreateNode("Model", c.node);
        c.animator = AddRegistered<eng::ModelAnimator>(*model, "ModelAnimator");
        eng::SceneNode* limb = world.CreateNode("Limb", model);
        for (size_t k = 0; k < kStates.size(); ++k) {
            auto* t = limb->AddComponent<eng::AnimationTrack>();
            t->state = kStates[k];
            t->property = "position";
            t->times = {0, 1};
            float x = static_cast<float>(k);
            t->values = {{x, 0, 0}, {x, 1, 0}};
        }
        SetFields(*c.person, nlohmann::json::object({{"_animation", RefTo("c")}}), {},
                  {{"c", Shared(c.controller)}});
        SetFields(*c.controller,
                  nlohmann::json::object({{"_animator", RefTo("a")}, {"_crossFadeSeconds", 0}}), {},
                  {{"a", Shared(c.animator)}});
        return c;
    }

    /// A queue of `count` customers (not set up yet).
    PeopleAnimationEffectView* MakeQueue(int count, QueueLayout layout = {}) {
        eng::SceneNode* stand = world.CreateNode("Stand");
        stand->SetPosition(layout.stand);
        eng::SceneNode* lookAt = world.CreateNode("LookAt");
        lookAt->SetPosition(layout.lookAt);
        exitNode = world.CreateNode("Exit");
        exitNode->SetPosition(layout.exit);
        eng::SceneNode* burstNode = world.CreateNode("AngryBurst");
        burst = AddRegistered<eng::ParticleEffect>(*burstNode, "ParticleEffect");
        people.clear();
        nlohmann::json refs = nlohmann::json::array();
        std::map<std::string, std::shared_ptr<eng::Component>> components{{"burst", Shared(burst)}};
        for (int i = 0; i < count; ++i) {
            people.push_back(MakeCustomer("Customer" + std::to_string(i)));
            std::string id = "p" + std::to_string(i);
            refs.push_back(RefTo(id));
            components[id] = Shared(people.back().person);
        }
        eng::SceneNode* q = world.CreateNode("Queue");
        queue = AddRegistered<PeopleAnimationEffectView>(*q, "PeopleAnimationEffectView");
        SetFields(*queue,
                  nlohmann::json::object({{"_people", refs},
                                          {"_standBehindSpan", layout.span},
                                          {"_targetStandPos", RefTo("stand")},
                                          {"_targetLookAtPos", RefTo("lookAt")},
                                          {"_moveOutPos", RefTo("exit")},
                                          {"_angryEffect", RefTo("burst")}}),
                  {{"stand", SharedNode(stand)},
                   {"lookAt", SharedNode(lookAt)},
                   {"exit", SharedNode(exitNode)}},
                  components);
        return queue;
    }

    void RunSeconds(double s) { driver.Run(static_cast<int>(s * 60 + 0.5)); }
    void Key(eng::Key k) {
        driver.PressKey(k);
        driver.Step();
    }

    eng::World world;
    eng::headless::HeadlessDriver driver;
    eng::Camera* camera = nullptr;
    PeopleAnimationEffectView* queue = nullptr;
    eng::ParticleEffect* burst = nullptr;
    eng::SceneNode* exitNode = nullptr;
    std::vector<Customer> people;
};

}  // namespace customertest
