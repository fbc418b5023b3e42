// The slime demo's components on scenes made in code, at 50 frames a second (one fixed step a
// frame, so fixed-step moves come out in whole frames).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics2d/CircleShape2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PhysicsBody2D.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/ShaderMaterial.h"
#include "promo_tools/PromoToolTypes.h"
#include "promo_tools/SlimeAttractor.h"
#include "promo_tools/SlimeObject.h"
#include "promo_tools/SlimeRenderer.h"
#include "tests/support/SceneFields.h"

using namespace eng;
using Size = SlimeRenderer::PixelSize;

namespace {

// Checks three slime components on scenes built in code: one moves a body between two heights, one
// pulls bodies together, one turns circles into sphere data for a shader. MakeSlime and
// AddRenderer build nodes and wire their references through JSON fields and a map from ids to
// components; the tests then step the driver and read back body positions, velocities or the
// material's arrays. SetUp registers the component types before anything is added by name, and
// references are filled in before the first step. The helpers return plain pointers into the
// scene.
class Slime : public ::testing::Test {
protected:
    World world;
    // Declared after world, which it refers to. One frame is 0.02 s, so a speed of 1 unit/s gives
    // 0.02 units a frame.
    headless::HeadlessDriver driver{world, 50};

    void SetUp() override {
        RegisterPhysics2DComponents(ComponentRegistry::Global());
        RegisterPromoToolComponents(ComponentRegistry::Global());
    }

    /// A slime whose kinematic core stands at (x, 0.1) with `circles` circles around it.
    SlimeObject* MakeSlime(const std::string& name, float x, int circles, ColorRGBA color,
                           nlohmann::json fields = nlohmann::json::object()) {
        SceneNode* root = world.CreateNode(name);
        SceneNode* core = world.CreateNode(name + "Core", root);
        core->SetPosition({x, 0.1f, 0});
        auto* body = core->AddComponent<PhysicsBody2D>();
        body->bodyType = BodyType2D::Kinematic;
        std::map<std::string, std::shared_ptr<Component>> objects{{"body", Shared(body)}};
        nlohmann::json refs = nlohmann::json::array();
        for (int i = 0; i < circles; ++i) {
            // The circles hang under the core, so they travel with the body when it moves.
            SceneNode* c = world.CreateNode(name + "Circle" + std::to_string(i), core);
            c->SetLocalPosition({0.05f * static_cast<float>(i), 0, 0});
            auto* circle = c->AddComponent<CircleShape2D>();
            // Radii grow by 0.01 from 0.02, which lets the renderer tests tell one circle from the
            // next.
            circle->radius = 0.02f + 0.01f * static_cast<float>(i);
            c->SetLocalScale({3, 3, 3});  // the sphere keeps the circle's own radius
            std::string id = "c" + std::to_string(i);
            objects[id] = Shared(circle);
            refs.push_back({{"ref", id}});
        }
        auto* slime = AddRegistered<SlimeObject>(*root, "SlimeObject");
        // Color, Circles and _body2D are always replaced; other fields the caller passed, such as
        // _speed, are kept.
        fields["Color"] = {color.r, color.g, color.b, color.a};
        fields["Circles"] = refs;
        fields["_body2D"] = {{"ref", "body"}};
        SetSceneFields(*slime, fields, objects);
        return slime;
    }
    // Relies on MakeSlime creating the core as the first child of the slime's node.
    PhysicsBody2D& Body(SlimeObject* s) {
        return *s->Node().Child(0)->GetComponent<PhysicsBody2D>();
    }
    float Y(SlimeObject* s) { return Body(s).Position().y; }
    void PressM() {
        driver.PressKey(Key::M);
        driver.Step();
    }
};

// --- SlimeObject -----------------------------------------------------------------------------

TEST_F(Slime, PressesAlternateUpAndDownAtTheSpeedOnTheKeyOrAClick) {
    SlimeObject* s = MakeSlime("Pink", 0, 1, {1, 0.4f, 0.7f, 1});
    driver.Step();
    PressM();
    EXPECT_TRUE(s->IsUp());
    driver.Run(25);  // 0.4 units at 1 unit/s: 20 fixed steps
    EXPECT_FLOAT_EQ(Y(s), 0.5f);
    EXPECT_FALSE(s->RunningMove().IsActive());
    driver.Tap({10, 10});  // a click moves it as the key does
    driver.Step();
    EXPECT_FALSE(s->IsUp());
    driver.Run(25);
    EXPECT_FLOAT_EQ(Y(s), 0.1f);
}

TEST_F(Slime, TwoQuickPressesReverseTheMoveAtOnceFromWhereTheBodyIs) {
    // At 2 units/s the 0.4 units up take 0.2 s, ten frames, so four frames leave the body on its
    // way.
    SlimeObject* s = MakeSlime("Pink", 0, 1, {1, 0.4f, 0.7f, 1}, {{"_speed", 2}});
    driver.Step();
    PressM();
    driver.Run(4);  // part of the 0.2 s way up
    // Kept because the second press gives the slime another move; this handle still answers for
    // the first.
    TweenHandle first = s->RunningMove();
    ASSERT_GT(Y(s), 0.1f);
    PressM();  // that frame's fixed step still moves it up; the press comes after, in Update
    EXPECT_FALSE(first.IsActive()) << "the first move was killed where it stood";
    EXPECT_FALSE(s->IsUp());
    const float atKill = Y(s);
    ASSERT_LT(atKill, 0.5f);
    driver.Step();
    EXPECT_LT(Y(s), atKill) << "it turns at once";
    // One fixed step at 2 units/s covers at most 0.04, so a larger drop would mean a jump.
    EXPECT_GT(Y(s), atKill - 2 * 0.02f) << "from where it stood: no jump";
    float highest = atKill, last = Y(s);
    // 20 frames are twice a full way at this speed, so the body reaches the bottom before the last
    // checks.
    for (int i = 0; i < 20; ++i) {
        driver.Step();
        highest = std::max(highest, Y(s));
        EXPECT_LE(Y(s), last + 1e-6f) << "only down from there";
        last = Y(s);
    }
    EXPECT_FLOAT_EQ(highest, atKill) << "never on to 0.5";
    EXPECT_FLOAT_EQ(Y(s), 0.1f);
}

TEST_F(Slime, ADisabledSlimeIgnoresItsKey) {
    SlimeObject* s = MakeSlime("Pink", 0, 1, {1, 1, 1, 1});
    s->SetEnabled(false);
    driver.Step();
    PressM();
    driver.Run(25);
    EXPECT_FALSE(s->IsUp());
    EXPECT_FLOAT_EQ(Y(s), 0.1f);
}

// --- SlimeAttractor --------------------------------------------------------------------------

struct Cluster {
    SlimeAttractor* attractor;
    std::vector<RigidBody*> bodies;
};

Cluster MakeCluster(World& world, std::vector<Vec3> at) {
    SceneNode* root = world.CreateNode("Cluster");
    Cluster c{root->AddComponent<SlimeAttractor>(), {}};
    for (const Vec3& p : at) {
        SceneNode* n = world.CreateNode("Blob", root);
        n->SetPosition(p);
        auto* b = n->AddComponent<RigidBody>();
        // With gravity off, the velocity the tests read comes from the attractor's pull.
        b->useGravity = false;
        c.bodies.push_back(b);
    }
    return c;
}

TEST_F(Slime, EveryBodyIsPulledTowardTheCentreWithAUnitForce) {
    Cluster c = MakeCluster(world, {{-1, 0, 0}, {3, 0, 0}, {1, 4, 0}});  // centre (1, 4/3, 0)
    // The centre is the plain mean of the positions, not weighted by mass: x is (-1 + 3 + 1) / 3 =
    // 1 and the mass of 4 does not shift it.
    c.bodies[1]->mass = 4;
    driver.Step();
    ASSERT_EQ(c.attractor->Bodies().size(), 3u);
    const Vec3 centre(1, 4.0f / 3.0f, 0);
    for (size_t i = 0; i < 3; ++i) {
        // For the body of mass 4 this is 0.02 / 4 = 0.005, directed from the position before the
        // step.
        Vec3 want = glm::normalize(centre - c.bodies[i]->Node().Position()) *
                    (0.02f / c.bodies[i]->mass);  // one step of a unit force, over the mass
        RigidBody* b = c.bodies[i];
        // Earlier steps have already given the body speed; clearing it leaves just one step's gain
        // to compare.
        b->velocity = {0, 0, 0};
        driver.Step();
        EXPECT_NEAR(glm::distance(b->velocity, want), 0.0f, 1e-4f) << "body " << i;
    }
}

TEST_F(Slime, ASingleBodyGetsAZeroForceAndNoBodiesNothing) {
    Cluster one = MakeCluster(world, {{2, 3, 4}});
    Cluster none = MakeCluster(world, {});
    driver.Run(20);
    // A lone body stands exactly on its own centre, where the direction has no length. Normalising
    // it would give NaN, which compares unequal and fails this check.
    EXPECT_EQ(one.bodies[0]->velocity, Vec3(0, 0, 0));
    EXPECT_EQ(one.bodies[0]->Node().Position(), Vec3(2, 3, 4));
    EXPECT_TRUE(none.attractor->Bodies().empty());
}

TEST_F(Slime, OnlyBodiesOnActiveNodesAreTaken) {
    Cluster c = MakeCluster(world, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    c.bodies[2]->Node().SetActive(false);
    driver.Step();
    EXPECT_EQ(c.attractor->Bodies().size(), 2u);
}

// --- SlimeRenderer ---------------------------------------------------------------------------

TEST(SlimeRenderTarget, TheTargetKeepsTheScreensShapeHalvedUntilItFitsTheAuthoredSize) {
    struct Case {
        Size screen, target, want;
    } cases[] = {
        {{1080, 1920}, {512, 512}, {270, 480}},  // portrait: halved twice, by the height
        {{1920, 1080}, {512, 512}, {480, 270}},  // landscape: by the width
        {{500, 400}, {512, 512}, {500, 400}},    // already fits
        {{400, 500}, {512, 512}, {400, 500}},
        {{1024, 1024}, {512, 512}, {512, 512}},  // square: by the width
        {{1080, 1920}, {0, 0}, {0, 0}},          // a zero-sized target stays empty
        {{0, 0}, {512, 512}, {0, 0}},
    };
    for (const Case& c : cases) {
        Size got = SlimeRenderer::RenderTargetSize(c.screen, c.target);
        EXPECT_EQ(got, c.want) << c.screen.width << "x" << c.screen.height << " -> " << got.width
                               << "x" << got.height;
    }
}

struct Rendered {
    SlimeRenderer* renderer;
    ShaderMaterial* material;
    RenderTarget* target;
};

// slimeRefs gives ids from objects in the order the spheres shall have; an empty list makes the
// renderer search its own subtree. objects is taken by value, so adding the material and target
// leaves the caller's map alone.
Rendered AddRenderer(World& world, SceneNode& at, std::vector<std::string> slimeRefs,
                     std::map<std::string, std::shared_ptr<Component>> objects) {
    auto* material = world.CreateNode("Material")->AddComponent<ShaderMaterial>();
    auto* target = world.CreateNode("Target")->AddComponent<RenderTarget>();
    target->width = target->height = 512;
    objects["material"] = Shared(material);
    objects["target"] = Shared(target);
    nlohmann::json slimes = nlohmann::json::array();
    for (auto& r : slimeRefs) slimes.push_back({{"ref", r}});
    auto* renderer = AddRegistered<SlimeRenderer>(at, "SlimeRenderer");
    SetSceneFields(*renderer,
                   {{"material", {{"ref", "material"}}},
                    {"_renderTarget", {{"ref", "target"}}},
                    {"_slimes", slimes}},
                   objects);
    return {renderer, material, target};
}

TEST_F(Slime, EveryCircleIsASphereInSlimeOrderAndAnEmptyCircleListGivesNone) {
    driver.SetScreenSize(1080, 1920);
    SlimeObject* pink = MakeSlime("Pink", -0.3f, 2, {1, 0.4f, 0.7f, 1});
    SlimeObject* empty = MakeSlime("Empty", 0, 0, {0, 0, 0, 1});
    SlimeObject* lime = MakeSlime("Lime", 0.3f, 3, {0.6f, 1, 0.2f, 0.9f});
    // The list order differs from the order of creation: lime gives spheres 0 to 2, empty none,
    // pink 3 and 4.
    Rendered r =
        AddRenderer(world, *world.CreateNode("Renderer"), {"lime", "empty", "pink"},
                    {{"pink", Shared(pink)}, {"empty", Shared(empty)}, {"lime", Shared(lime)}});
    driver.Step();

    ASSERT_EQ(r.renderer->SphereCount(), 5);
    EXPECT_EQ(r.material->Find("_SphereCount")->intValue, 5);
    const auto& colors = r.material->Find("_Colors")->vectors;
    ASSERT_EQ(colors.size(), 5u) << "one colour per sphere";
    EXPECT_EQ(colors[0], Vec4(0.6f, 1, 0.2f, 0.9f));
    EXPECT_EQ(colors[3], Vec4(1, 0.4f, 0.7f, 1));
    const auto& spheres = r.material->Find("_Spheres")->vectors;
    ASSERT_EQ(spheres.size(), 256u);
    Vec3 limeCircle1 = lime->Circles()[1]->Node().Position();
    EXPECT_EQ(Vec3(spheres[1]), limeCircle1);
    EXPECT_FLOAT_EQ(spheres[1].w, 0.03f) << "the circle's own radius, not its node's scale";
    EXPECT_FLOAT_EQ(spheres[4].w, 0.03f);
    for (size_t i = 5; i < 256; ++i) EXPECT_EQ(spheres[i], Vec4(0)) << i;
    EXPECT_EQ(r.target->width, 270);
    EXPECT_EQ(r.target->height, 480);

    // Every frame: the positions follow the circles.
    PressM();
    driver.Run(10);
    // The way up takes 20 steps, so the circles are still moving; an exact match needs the array
    // filled after this frame's motion.
    EXPECT_EQ(Vec3(r.material->Find("_Spheres")->vectors[1]),
              lime->Circles()[1]->Node().Position());
    EXPECT_NE(Vec3(r.material->Find("_Spheres")->vectors[1]), limeCircle1);
}

TEST_F(Slime, WithoutAListTheRendererTakesTheSlimesOfItsSubtree) {
    SlimeObject* a = MakeSlime("A", 0, 2, {1, 0, 0, 1});
    SlimeObject* b = MakeSlime("B", 0, 1, {0, 0, 1, 1});
    // A slime outside the renderer's node; its 4 circles would raise the count from 3 to 7 if it
    // were taken.
    SlimeObject* outside = MakeSlime("Outside", 0, 4, {0, 1, 0, 1});
    (void)outside;
    SceneNode* root = world.CreateNode("Demo");
    a->Node().SetParent(root);
    b->Node().SetParent(root);
    Rendered r = AddRenderer(world, *root, {}, {});
    driver.Step();
    EXPECT_EQ(r.renderer->SphereCount(), 3);
    // A fills entries 0 and 1, so entry 2 is B's colour, which shows that children are taken in
    // order.
    EXPECT_EQ(r.renderer->Colors()[2], Vec4(0, 0, 1, 1));
}

TEST_F(Slime, MoreThan256SpheresAreRefusedNamingTheScene) {
    // Three slimes of 86 circles make 258, just over the 256 the array holds. The scene is built
    // under a name because the message has to carry it.
    world.RegisterSceneBuilder("Crowded", [this](World& w, Scene&) {
        SceneNode* root = w.CreateNode("Demo");
        for (int i = 0; i < 3; ++i)
            MakeSlime("S" + std::to_string(i), 0, 86, {1, 1, 1, 1})->Node().SetParent(root);
        AddRenderer(w, *root, {}, {});
    });
    world.LoadSceneNow("Crowded");
    try {
        driver.Step();
        FAIL() << "258 spheres were accepted";
    } catch (const SlimeConfigurationError& e) {
        EXPECT_NE(std::string(e.what()).find("scene \"Crowded\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("258"), std::string::npos) << e.what();
    }
}

TEST_F(Slime, TheRendererFeedsTheSameArrayEveryFrame) {
    SlimeObject* s = MakeSlime("Pink", 0, 2, {1, 1, 1, 1});
    Rendered r = AddRenderer(world, *world.CreateNode("Renderer"), {"s"}, {{"s", Shared(s)}});
    driver.Step();
    const Vec4* storage = r.material->Find("_Spheres")->vectors.data();
    // Read after the first step, which sets up the array; from here each frame may raise the
    // version by exactly one.
    uint64_t version = r.material->Version();
    driver.Run(5);
    EXPECT_EQ(r.material->Version(), version + 5) << "once a frame";
    EXPECT_EQ(r.material->Find("_Spheres")->vectors.data(), storage) << "into the same memory";
}

}  // namespace
