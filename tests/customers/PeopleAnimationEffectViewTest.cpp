// The customer queue on its own, in simulated frames: lining up, the turn-and-walk of a move,
// the exit, a line without direction, overlapping moves, indices past the line, the jump and
// the key watches.
#include <gtest/gtest.h>

#include <algorithm>

#include "customers/CosmeticRandom.h"
#include "customers/DevelopmentKeys.h"
#include "platform/core/Log.h"
#include "platform/scene/World.h"
#include "tests/customers/CustomerFixture.h"
#include "tests/support/ScopedEnv.h"

using namespace customertest;
using eng::Vec3;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, eps)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z
        << ")";
}

using Queue = CustomerWorld;

}  // namespace

TEST_F(Queue, SetupLinesTheCustomersUpFacingTheLookAtPointAndTheFirstOnePoints) {
    MakeQueue(3);
    queue->Setup();
    ExpectNear(queue->GetLineVec(), {0, 0, 1});  // away from the point of interest
    for (int i = 0; i < 3; ++i) {
        ExpectNear(people[i].node->Position(), {0, 0, 2.0f * i});
        ExpectNear(people[i].node->Forward(), {0, 0, -1});
    }
    EXPECT_EQ(people[0].State(), "pointing");
    EXPECT_EQ(people[1].State(), "standing");
    EXPECT_EQ(people[2].State(), "standing");
    // The idle loops start at drawn points of their length, so they do not move in step.
    float a = people[1].animator->StateTime(), b = people[2].animator->StateTime();
    EXPECT_GE(a, 0.0f);
    EXPECT_LE(a, 1.0f);
    EXPECT_NE(a, b);
}

TEST_F(Queue, CustomersDrawNothingFromTheWorldsRandomStream) {
    // The deal comes from the World's stream: customers must not shift it.
    MakeQueue(4);
    queue->Setup();
    people[1].controller->SetSuccessReactAnimation();
    EXPECT_EQ(world.GetRandom().Next(), eng::Random(5).Next());
}

TEST_F(Queue, AMoveTurnsForHalfASecondThenWalksForOneAndAHalf) {
    MakeQueue(3);
    queue->Setup();
    int moved = -1;
    queue->OnQueueMoved().Subscribe([&](int index) { moved = index; });
    eng::AsyncTask move = queue->MoveToNextIndexPos();
    EXPECT_EQ(queue->CurrentTargetIndex(), 1);
    EXPECT_EQ(queue->CurrentPerson(), people[1].person);

    driver.Run(29);
    ExpectNear(people[0].node->Position(), {0, 0, 0});  // still turning
    driver.Step();                                      // 0.5 s: the turn is done
    ExpectNear(people[0].node->Forward(), {-1, 0, 0});  // toward the exit
    ExpectNear(people[0].node->Position(), {0, 0, 0});
    driver.Step();  // the walks have begun
    EXPECT_EQ(people[0].State(), "walking");
    EXPECT_EQ(people[1].State(), "walking");

    driver.Run(88);  // 1 frame short of 2.0 s
    EXPECT_FALSE(move.IsDone());
    EXPECT_EQ(moved, -1);
    driver.Step();  // 2.0 s
    EXPECT_TRUE(move.IsDone());
    EXPECT_EQ(moved, 1);
    ExpectNear(people[0].node->Position(), {-10, 0, 0});
    ExpectNear(people[1].node->Position(), {0, 0, 0});
    ExpectNear(people[2].node->Position(), {0, 0, 2});
    EXPECT_EQ(people[0].State(), "standing");  // at the exit
    EXPECT_EQ(people[1].State(), "pointing");  // the new head
    EXPECT_EQ(people[2].State(), "standing");
}

TEST_F(Queue, ALineOfOneCustomerServesItThenHasNoHead) {
    MakeQueue(1);
    queue->Setup();
    ExpectNear(people[0].node->Position(), {0, 0, 0});
    EXPECT_EQ(people[0].State(), "pointing");
    eng::AsyncTask first = queue->MoveToNextIndexPos();
    RunSeconds(2);
    EXPECT_TRUE(first.IsDone());
    ExpectNear(people[0].node->Position(), {-10, 0, 0});
    EXPECT_EQ(queue->CurrentPerson(), nullptr);
    // Nobody is being served: no reaction, no burst.
    queue->SetAngry();
    queue->SetSuccess();
    queue->SetAppealAnimation();
    EXPECT_EQ(burst->PlayCount(), 0);
    EXPECT_EQ(people[0].person->CurrentState(), EmotionState::Normal);
    EXPECT_EQ(people[0].State(), "standing");
    // Later moves find the customer at the exit and leave it there.
    eng::AsyncTask later = queue->MoveToNextIndexPos();
    EXPECT_TRUE(later.IsDone());
    EXPECT_FALSE(queue->IsMoving());
}

TEST_F(Queue, ServedCustomersAtTheExitAreSkippedOnlyWhenTheExitIsAtTheirHeight) {
    struct Case {
        float exitHeight;
        bool sentAgain;
    };
    for (Case c : {Case{0, false}, Case{1.5f, true}}) {
        SCOPED_TRACE(c.exitHeight);
        QueueLayout layout;
        layout.exit = {-10, c.exitHeight, 0};
        MakeQueue(3, layout);
        queue->Setup();
        queue->MoveToNextIndexPos().Forget();
        RunSeconds(2);
        // Walks keep the customers' own height.
        ExpectNear(people[0].node->Position(), {-10, 0, 0});
        eng::Quat facing = people[0].node->Rotation();
        queue->MoveToNextIndexPos().Forget();
        RunSeconds(1.0);  // the walks of this move are under way
        // Sent again, the served customer takes a walk of zero length; skipped, it idles on.
        EXPECT_EQ(people[0].State(), c.sentAgain ? "walking" : "standing");
        RunSeconds(1.0);
        ExpectNear(people[0].node->Position(), {-10, 0, 0});
        EXPECT_TRUE(eng::SameRotation(people[0].node->Rotation(), facing));
        EXPECT_EQ(people[0].State(), "standing");
        for (auto& p : people) world.DestroyImmediate(p.node);
        world.DestroyImmediate(&queue->Node());
    }
}

TEST_F(Queue, AStandAndLookAtAtOneSpotGiveNoDirectionAndNoTurn) {
    QueueLayout layout;
    layout.lookAt = {0, 3, 0};  // straight above the stand
    MakeQueue(3, layout);
    for (auto& p : people) p.node->SetEulerAngles({0, 30, 0});
    queue->Setup();
    ExpectNear(queue->GetLineVec(), {0, 0, 0});
    for (auto& p : people) {
        ExpectNear(p.node->Position(), {0, 0, 0});  // all on the head's spot
        EXPECT_TRUE(eng::SameRotation(p.node->Rotation(), eng::QuatFromEuler({0, 30, 0})));
    }
    eng::AsyncTask move = queue->MoveToNextIndexPos();
    RunSeconds(0.25);
    // Customers 1 and 2 turn toward where they stand: they keep their facing.
    EXPECT_TRUE(eng::SameRotation(people[1].node->Rotation(), eng::QuatFromEuler({0, 30, 0})));
    RunSeconds(1.75);
    EXPECT_TRUE(move.IsDone());
    EXPECT_TRUE(eng::SameRotation(people[1].node->Rotation(), eng::QuatFromEuler({0, 30, 0})));
    EXPECT_TRUE(eng::SameRotation(people[2].node->Rotation(), eng::QuatFromEuler({0, 30, 0})));
    EXPECT_EQ(people[1].State(), "pointing");
    ExpectNear(people[0].node->Position(), {-10, 0, 0});
}

TEST_F(Queue, ALaterMoveTakesOverAndBothCompleteWhenTheLineHasSettled) {
    MakeQueue(4);
    queue->Setup();
    std::vector<int> moved;
    queue->OnQueueMoved().Subscribe([&](int index) { moved.push_back(index); });
    eng::AsyncTask first = queue->MoveToNextIndexPos();
    RunSeconds(1.0);  // customer 1 is half way to the head
    float halfWay = people[1].node->Position().z;
    EXPECT_GT(halfWay, 0.0f);
    EXPECT_LT(halfWay, 2.0f);
    eng::AsyncTask second = queue->MoveToNextIndexPos();
    RunSeconds(1.5);  // the first move alone would have ended here
    EXPECT_FALSE(first.IsDone());
    EXPECT_TRUE(moved.empty());
    // Customer 1 never arrived as head: it turned from where it stood toward the exit.
    EXPECT_NE(people[1].State(), "pointing");
    RunSeconds(0.5);  // 2 s after the second move
    EXPECT_TRUE(first.IsDone());
    EXPECT_TRUE(second.IsDone());
    std::sort(moved.begin(), moved.end());
    EXPECT_EQ(moved, (std::vector<int>{1, 2}));
    ExpectNear(people[1].node->Position(), {-10, 0, 0});
    ExpectNear(people[2].node->Position(), {0, 0, 0});
    ExpectNear(people[3].node->Position(), {0, 0, 2});
    EXPECT_EQ(people[2].State(), "pointing");
    EXPECT_EQ(people[1].State(), "standing");
}

TEST_F(Queue, MovesPastTheEndOfTheLineServeNobody) {
    MakeQueue(2);
    queue->Setup();
    for (int k = 0; k < 4; ++k) {
        queue->MoveToNextIndexPos().Forget();
        RunSeconds(2);
    }
    EXPECT_EQ(queue->CurrentTargetIndex(), 4);
    EXPECT_EQ(queue->PersonAt(4), nullptr);
    EXPECT_EQ(queue->PersonAt(-1), nullptr);
    queue->SetAngry();
    queue->SetSuccess();
    EXPECT_EQ(burst->PlayCount(), 0);
    for (auto& p : people) ExpectNear(p.node->Position(), {-10, 0, 0});
}

TEST_F(Queue, AnAngryCustomerLeavesPushingTheWheelbarrow) {
    MakeQueue(2);
    queue->Setup();
    queue->SetAngry();
    EXPECT_EQ(people[0].person->CurrentState(), EmotionState::Angry);
    EXPECT_EQ(people[0].State(), "whatever");
    EXPECT_EQ(burst->PlayCount(), 1);
    queue->MoveToNextIndexPos().Forget();
    RunSeconds(0.6);
    EXPECT_EQ(people[0].State(), "wheelbarrow");
    EXPECT_EQ(people[1].State(), "walking");
}

TEST_F(Queue, TheJumpRisesThreeUnitsAndASecondJumpNeverRatchetsUpward) {
    MakeQueue(1);
    queue->Setup();
    eng::SceneNode& model = people[0].animator->Node();
    const float y0 = model.Position().y;
    people[0].person->SetSuccess();
    EXPECT_EQ(people[0].State(), "joy");
    driver.Run(15);  // in-quart, half the rise: 3 x 0.5^4
    EXPECT_NEAR(model.Position().y, y0 + 3 * 0.0625f, 1e-4f);
    driver.Run(15);  // 0.5 s: the top
    EXPECT_NEAR(model.Position().y, y0 + 3, 1e-4f);

    people[0].person->SetSuccess();  // again, in the air
    float highest = model.Position().y;
    for (int f = 0; f < 90; ++f) {
        driver.Step();
        highest = std::max(highest, model.Position().y);
    }
    EXPECT_LE(highest, y0 + 3 + 1e-4f);
    EXPECT_NEAR(model.Position().y, y0, 1e-5f);
    EXPECT_FALSE(people[0].controller->IsJumping());
}

TEST_F(Queue, WithoutOrdersSMovesTheLineAndAAngersTheHeadWithOrdersSIsQuiet) {
    MakeQueue(3);
    queue->Setup();
    Key(eng::Key::S);
    EXPECT_EQ(queue->CurrentTargetIndex(), 1);
    Key(eng::Key::A);
    EXPECT_EQ(people[1].person->CurrentState(), EmotionState::Angry);
    EXPECT_EQ(burst->PlayCount(), 1);

    queue->DriveFromOrders();
    Key(eng::Key::S);
    EXPECT_EQ(queue->CurrentTargetIndex(), 1);
    Key(eng::Key::A);  // changes how the head looks and leaves, never who is served
    EXPECT_EQ(burst->PlayCount(), 2);
}

// A is a development key: the deployment setting decides, unset it is on in this (debug)
// build and off in release builds, and a value that is neither true nor false keeps it off.
TEST_F(Queue, TheAKeyAngersTheHeadOnlyWhereTheDevelopmentKeysAreOn) {
    struct Case {
        const char* setting;  // nullptr: unset
        bool angers;
        bool warns;
    };
    const Case cases[] = {
        {nullptr, DevelopmentKeys::kOnByDefault, false},
        {"true", true, false},
        {"false", false, false},
        {"yes", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "unset");
        testsupport::ScopedEnv env("SP_DEV_KEYS_ENABLED", c.setting);
        eng::LogCapture log;
        world.RegisterSceneBuilder("Empty", [](eng::World&, eng::Scene&) {});
        world.LoadSceneNow("Empty");
        MakeQueue(2);
        queue->Setup();
        Key(eng::Key::A);
        EXPECT_EQ(people[0].person->CurrentState() == EmotionState::Angry, c.angers);
        EXPECT_EQ(burst->PlayCount(), c.angers ? 1 : 0);
        EXPECT_EQ(log.Contains("DEV_KEYS_ENABLED is neither"), c.warns);
    }
    // The release build's reading of the same values.
    EXPECT_FALSE(DevelopmentKeys::ReadEnabled("", false));
    EXPECT_TRUE(DevelopmentKeys::ReadEnabled("true", false));
    EXPECT_FALSE(DevelopmentKeys::ReadEnabled("on", true));
}

TEST_F(Queue, AReloadInTheMiddleOfAMoveAndAJumpIsClean) {
    world.RegisterSceneBuilder("Empty", [](eng::World&, eng::Scene&) {});
    MakeQueue(3);
    queue->Setup();
    eng::AsyncTask move = queue->MoveToNextIndexPos();
    people[1].person->SetSuccess();
    RunSeconds(0.8);
    world.LoadSceneNow("Empty");
    RunSeconds(3);
    EXPECT_TRUE(move.IsDone());
}
