// The Slime scene through the headless session: its slimes, their physics and the metaball
// material's input, without drawing. 60 frames a second on the 640 x 1136 design screen.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PhysicsBody2D.h"
#include "platform/render/RenderTarget.h"
#include "promo_tools/SlimeObject.h"
#include "promo_tools/SlimeRenderer.h"
#include "session/HeadlessSession.h"

namespace {

class SlimeScene : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<HeadlessSession>(store_, 3);
        World().AddSceneLoadedListener([this](eng::Scene&) { ++loads_; });
        session_->Load("Slime");
        session_->Run(3);  // past the first fixed step, where the shapes join the simulation
    }
    eng::World& World() { return session_->World(); }
    std::vector<SlimeObject*> Slimes() { return World().FindObjectsOfType<SlimeObject>(); }
    /// Mean position of a slime's circles.
    eng::Vec3 Centre(SlimeObject* s) {
        eng::Vec3 sum(0);
        for (auto& c : s->Circles()) sum += c->Node().Position();
        return sum / static_cast<float>(s->Circles().size());
    }
    float Spread(SlimeObject* s) {
        float far = 0;
        for (auto& c : s->Circles())
            far = std::max(far, glm::distance(c->Node().Position(), Centre(s)));
        return far;
    }

    eng::ResourceStore store_{SP_SOURCE_DIR "/content"};
    std::unique_ptr<HeadlessSession> session_;
    int loads_ = 0;
};

TEST_F(SlimeScene, SeveralSlimesOfDistinctColoursFeedTheMetaballsWithinTheirLimit) {
    auto slimes = Slimes();
    ASSERT_GE(slimes.size(), 3u);
    std::set<std::tuple<float, float, float>> colours;
    for (SlimeObject* s : slimes) colours.insert({s->Color().r, s->Color().g, s->Color().b});
    EXPECT_EQ(colours.size(), slimes.size());
    auto* renderer = World().FindFirstObjectOfType<SlimeRenderer>();
    ASSERT_NE(renderer, nullptr);
    int spheres = 0;
    for (SlimeObject* s : slimes) spheres += static_cast<int>(s->Circles().size());
    EXPECT_EQ(renderer->SphereCount(), spheres);
    EXPECT_LE(spheres, SlimeRenderer::MaxSphereCount);
    // The authored 1024 x 1024 target, halved once for the 640 x 1136 screen.
    auto* target = World().FindFirstObjectOfType<eng::RenderTarget>();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->width, 320);
    EXPECT_EQ(target->height, 568);
    // Every circle is in the 2D simulation.
    EXPECT_EQ(World().Service<eng::Physics2DWorld>().ShapeCount(), spheres + 3);  // + table, walls
}

TEST_F(SlimeScene, MLiftsEverySlimeAndItsBlobsFollowAsOneBody) {
    session_->Run(120);  // settle on the table
    std::vector<eng::Vec3> before;
    std::vector<float> spreadAtRest;
    for (SlimeObject* s : Slimes()) {
        before.push_back(Centre(s));
        spreadAtRest.push_back(Spread(s));
    }
    session_->Driver().PressKey(eng::Key::M);
    session_->Run(180);  // three seconds: every move is long over, the wobble has calmed
    auto slimes = Slimes();
    for (size_t i = 0; i < slimes.size(); ++i) {
        SlimeObject* s = slimes[i];
        EXPECT_TRUE(s->IsUp());
        eng::PhysicsBody2D* core = s->Circles()[0]->Body();
        ASSERT_NE(core, nullptr);
        float rise = core->Position().y - before[i].y;
        EXPECT_GT(Centre(s).y - before[i].y, 0.8f * rise) << "slime " << i << " left its blobs";
        EXPECT_LT(Spread(s), spreadAtRest[i] * 1.5f) << "slime " << i << " came apart";
    }
}

TEST_F(SlimeScene, RLoadsTheSceneAgainWithNothingLeftOfTheOldOne) {
    int shapes = World().Service<eng::Physics2DWorld>().ShapeCount();
    session_->Driver().PressKey(eng::Key::M);
    session_->Run(10);
    session_->Driver().PressKey(eng::Key::R);
    session_->Run(5);
    EXPECT_EQ(loads_, 2);
    EXPECT_EQ(World().Service<eng::Physics2DWorld>().ShapeCount(), shapes);
    for (SlimeObject* s : Slimes()) EXPECT_FALSE(s->IsUp()) << "a fresh slime";
}

}  // namespace
