// The frame order the engine services keep, watched from the services themselves: in one
// frame every kind of deferred work is due, and each reports when it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/flow/AsyncTask.h"
#include "platform/flow/FrameStreams.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/FrameOrder.h"
#include "platform/scene/World.h"
#include "platform/storage/ResourceStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiService.h"

using namespace eng;

namespace {

// Holds the log by reference across the suspension, so the vector must outlive the task.
AsyncTask LogAfterDelay(std::vector<std::string>& log) {
    co_await Delay(0);
    log.push_back("continuation");
}

TEST(FrameOrder, AfterUpdateRunsStreamsLoadsContinuationsTweensThenClicks) {
    World world;
    headless::HeadlessDriver driver(world);
    driver.SetScreenSize(640, 1136);
    std::vector<std::string> log;

    SceneNode* canvas = world.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    SceneNode* buttonNode = world.CreateNode("Button", canvas);
    buttonNode->AddComponent<UiRect>()->SetSizeDelta({200, 80});
    buttonNode->AddComponent<Image>();
    auto* button = buttonNode->AddComponent<Button>();
    button->AddListener([&] { log.push_back("click"); });
    // A frame has to pass before the button's screen centre is asked for, as value() throws when
    // there is none.
    driver.Step();
    Vec2 center = UiService::ScreenCenter(*button).value();
    // The press gets a frame of its own; the release one frame later is what makes it a click.
    driver.SetMouse(true, center);
    driver.Step();

    // Everything below falls due in the next frame, which also releases the button.
    EveryUpdate().Subscribe([&] { log.push_back("stream"); });
    ResourceStore store(std::string(SP_SOURCE_DIR) + "/content");
    // The handler can be attached after the request because the load completes in a later frame,
    // not inside the call.
    store.LoadAsync("scenes/Sample", AssetKind::Scene, world)->completed =
        [&](const std::shared_ptr<Asset>&) { log.push_back("load"); };
    AsyncTask waiting = LogAfterDelay(log);
    SceneNode* mover = world.CreateNode("Mover");
    // OnStart marks the moment the tween is first advanced, which is why it can stand for the
    // tween stage.
    Tween::Move(mover, {1, 0, 0}, 1).OnStart([&] { log.push_back("tween"); });
    driver.SetMouse(false, center);
    driver.Step();

    // Comparing the whole list checks the order and also that each kind of work reported exactly
    // once in this single step.
    EXPECT_EQ(log, (std::vector<std::string>{"stream", "load", "continuation", "tween", "click"}));
    EXPECT_TRUE(waiting.IsSucceeded());
}

TEST(FrameOrder, FixedStepRunsFixedTweensThenPhysicsThenFixedStreams) {
    World world;
    // At 50 frames a second a frame lasts 0.02 s, the length of one fixed step.
    headless::HeadlessDriver driver(world, 50);  // one fixed step a frame
    auto* body = world.CreateNode("Body")->AddComponent<RigidBody>();
    body->velocity = {0, -1, 0};
    // Runs before the tween and the stream exist, so that the next step is the first one either of
    // them sees.
    driver.Step();

    std::vector<std::string> log;
    // The heights are sampled inside the callbacks, because the log alone cannot show where the
    // physics step falls between them.
    float yAtTween = 0, yAtStream = 0;
    SceneNode* mover = world.CreateNode("Mover");
    Tween::Move(mover, {1, 0, 0}, 1).SetUpdate(UpdateMode::Fixed).OnStart([&] {
        log.push_back("fixed tween");
        yAtTween = body->Node().Position().y;
    });
    EveryFixedUpdate().Subscribe([&] {
        // Consecutive stream entries collapse into one, and the height from the first of them is
        // kept.
        if (!log.empty() && log.back() == "fixed stream") return;
        log.push_back("fixed stream");
        yAtStream = body->Node().Position().y;
    });
    // The height before the step is the reference: a callback that still reads it ran ahead of
    // physics, one that reads less ran after it.
    float before = body->Node().Position().y;
    driver.Step();

    EXPECT_EQ(log, (std::vector<std::string>{"fixed tween", "fixed stream"}));
    EXPECT_FLOAT_EQ(yAtTween, before) << "fixed tweens run before the physics step";
    EXPECT_LT(yAtStream, before) << "fixed-step streams see the body the step moved";
}

}  // namespace
