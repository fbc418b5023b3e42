// The speech balloon on its own: what it shows for an order, a success and a failure, and
// where the fail mark stands.
#include <gtest/gtest.h>

#include "customers/SpeechBalloon.h"
#include "puzzle/GlobalInspector.h"
#include "puzzle/PuzzleTypes.h"
#include "tests/customers/CustomerFixture.h"

using namespace customertest;
using eng::Vec3;

namespace {

/// A piece look made in code: a node named after its type.
struct NamedLook : eng::NodeTemplate {
    std::string name;
    explicit NamedLook(std::string n) : name(std::move(n)) {}
    std::shared_ptr<eng::SceneNode> Build(eng::World&) const override {
        auto node = std::make_shared<eng::SceneNode>(name);
        // Neither value is a default, so a test can tell them apart: the balloon must bring the
        // scale of 2 back to 1 but leave the 0.1 height alone.
        node->SetLocalPosition({0, 0.1f, 0});
        node->SetLocalScale({2, 2, 2});
        return node;
    }
};

class Balloon : public CustomerWorld {
protected:
    Balloon() {
        RegisterPuzzleComponents(eng::ComponentRegistry::Global());
        eng::SceneNode* tuning = world.CreateNode("GlobalInspector");
        auto* inspector =
            AddRegistered<Brisk::SortPuzzle::GlobalInspector>(*tuning, "GlobalInspector");
        // Appended in id order, so id n sits at index n - 1: an order for 2 shows Look2, and an id
        // above 3 has no look.
        for (int id = 1; id <= 3; ++id)
            inspector->PieceViewModels.push_back(
                std::make_shared<NamedLook>("Look" + std::to_string(id)));

        root = world.CreateNode("SpeechBalloon");
        root->SetPosition({1, 2, 5});
        balloon = AddRegistered<SpeechBalloon>(*root, "SpeechBalloon");
        // Target hangs under Picture, so the ordered model is part of the picture, while Confetti
        // and Fail are its siblings and do not sit under it.
        eng::SceneNode* picture = world.CreateNode("Picture", root);
        picture->AddComponent<eng::MeshRenderer>();
        target = world.CreateNode("Target", picture);
        eng::SceneNode* confettiNode = world.CreateNode("Confetti", root);
        confetti = AddRegistered<eng::ParticleEffect>(*confettiNode, "ParticleEffect");
        fail = world.CreateNode("Fail", root);
        // The names inside RefTo are keys into the two maps that follow, nodes first and
        // components second, so a renamed key must change in both places.
        SetFields(*balloon,
                  nlohmann::json::object({{"_balloon", RefTo("picture")},
                                          {"TargetParent", RefTo("target")},
                                          {"_confetti", RefTo("confetti")},
                                          {"_fail", RefTo("fail")}}),
                  {{"picture", SharedNode(picture)},
                   {"target", SharedNode(target)},
                   {"fail", SharedNode(fail)}},
                  {{"confetti", Shared(confetti)}});
    }
    eng::SceneNode* root = nullptr;
    eng::SceneNode* target = nullptr;
    eng::SceneNode* fail = nullptr;
    SpeechBalloon* balloon = nullptr;
    eng::ParticleEffect* confetti = nullptr;
};

}  // namespace

TEST_F(Balloon, AnOrderShowsACopyOfItsLookAtScaleOneAndHidesTheFailMark) {
    // Switched on first, so the inactive mark checked below is the work of SetTarget and not a
    // leftover starting state.
    fail->SetActive(true);
    balloon->SetTarget(true, 2);
    ASSERT_NE(balloon->CandyCache(), nullptr);
    EXPECT_EQ(balloon->CandyCache()->Name(), "Look2");
    EXPECT_EQ(balloon->CandyCache()->Parent(), target);
    EXPECT_EQ(balloon->CandyCache()->LocalScale(), Vec3(1, 1, 1));
    EXPECT_EQ(balloon->CandyCache()->LocalPosition(), Vec3(0, 0.1f, 0));  // its own placement
    EXPECT_TRUE(balloon->IsShown());
    EXPECT_FALSE(fail->ActiveSelf());
    // The next order replaces the model.
    balloon->SetTarget(true, 3);
    driver.Step();  // destruction takes effect at the end of the frame
    EXPECT_EQ(target->ChildCount(), 1);
    EXPECT_EQ(balloon->CandyCache()->Name(), "Look3");
}

TEST_F(Balloon, SuccessHidesTheOrderAtOnceAndFailureKeepsItWithTheMark) {
    balloon->SetTarget(true, 1);
    balloon->FailEffect();
    EXPECT_TRUE(fail->ActiveSelf());
    EXPECT_TRUE(balloon->IsShown());
    EXPECT_NE(balloon->CandyCache(), nullptr);
    EXPECT_EQ(confetti->PlayCount(), 0);

    // Ordering again starts from the failed state, with the play count still at 0.
    balloon->SetTarget(true, 1);
    balloon->SuccessEffect();
    EXPECT_FALSE(balloon->IsShown());
    EXPECT_EQ(balloon->CandyCache(), nullptr);
    EXPECT_FALSE(fail->ActiveSelf());
    EXPECT_EQ(confetti->PlayCount(), 1);
}

TEST_F(Balloon, AnOrderWithoutALookShowsTheBalloonEmpty) {
    // Only ids 1 to 3 have looks, so 9 must leave the model null and still show the balloon.
    balloon->SetTarget(true, 9);
    EXPECT_TRUE(balloon->IsShown());
    EXPECT_EQ(balloon->CandyCache(), nullptr);
}

TEST_F(Balloon, FacesTheCameraWithTheFailMarkThreeUnitsTowardIt) {
    struct Case {
        Vec3 camera;
        Vec3 expectedFail;
    };
    const Vec3 at{1, 2, 5};
    // The offset from this camera to the balloon is (0, -8, 6), of length 10, so the direction is
    // (0, -0.8, 0.6) and the mark belongs at (1, 4.4, 3.2).
    const Vec3 fromAbove = glm::normalize(at - Vec3(1, 10, -1));
    for (Case c : {Case{{1, 2, -5}, at - Vec3(0, 0, 3)},  // straight in front
                   Case{{1, 10, -1}, at - 3.0f * fromAbove},
                   Case{at, at}}) {  // the camera at the balloon: the mark stands on it
        SCOPED_TRACE(c.camera.y);
        camera->Node().SetPosition(c.camera);
        // The same angles serve every case and do not aim at the balloon, so the rotation check
        // needs the camera's own rotation, not a look-at; the mark depends on the camera's
        // position alone.
        camera->Node().SetEulerAngles({25, 10, 0});
        driver.Step();
        EXPECT_NEAR(glm::distance(fail->Position(), c.expectedFail), 0.0f, 1e-4f);
        EXPECT_TRUE(eng::SameRotation(root->Rotation(), camera->Node().Rotation()));
    }
}
