// A button with a task: a "Start" button on a canvas; its click starts a coroutine that
// greys the button out, waits half a second of game time, slides a panel in with a tween and
// awaits it, then lets the button be pressed again. Shows the UI (Canvas, UiRect, Image,
// Button), a tap fed through the headless driver, and an AsyncTask that awaits a delay and a
// tween. Runs headless for a fixed number of frames, tapping twice, and checks that the task
// ran once: the second tap comes while the button is not interactable.

#include <cstdio>

#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/core/DesignScreen.h"
#include "platform/flow/AsyncTask.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiService.h"

namespace {

constexpr int kFrames = 120;

struct Log {
    int runs = 0;
    int64_t startedAt = -1, endedAt = -1;
};

eng::UiRect* MakeRect(eng::World& world, const char* name, eng::SceneNode* parent,
                      eng::Vec2 anchored, eng::Vec2 size) {
    eng::SceneNode* node = world.CreateNode(name, parent);
    auto* rect = node->AddComponent<eng::UiRect>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(anchored);
    node->AddComponent<eng::Image>();
    return rect;
}

// The button's task. It takes handles, not raw pointers: a scene reload while it waits
// would destroy the nodes, and the next access would end the task with an error instead of
// touching freed memory.
eng::AsyncTask ShowPanel(eng::Handle<eng::Button> button, eng::Handle<eng::UiRect> panel,
                         Log* log) {
    eng::World& world = eng::World::Current();
    ++log->runs;
    log->startedAt = world.GetTime().frameCount;
    button->interactable = false;
    co_await eng::Delay(500);
    // The panel is the tween's owner: were it destroyed, the tween would end without a write.
    eng::UiRect* rect = panel.Get();
    eng::TweenHandle slide = eng::Tween::To([rect] { return rect->AnchoredPosition(); },
                                            [rect](eng::Vec2 v) { rect->SetAnchoredPosition(v); },
                                            eng::Vec2{0, 200}, 0.4f, eng::Ref<eng::Object>(rect))
                                 .SetEase(eng::Ease::OutBack);
    co_await slide;
    log->endedAt = world.GetTime().frameCount;
    button->interactable = true;
}

}  // namespace

int main() {
    eng::World world;
    eng::headless::HeadlessDriver driver(world);
    driver.SetScreenSize(eng::kDesignScreenWidth, eng::kDesignScreenHeight);

    eng::SceneNode* canvas = world.CreateNode("Canvas");
    canvas->AddComponent<eng::Canvas>();
    canvas->AddComponent<eng::CanvasScaler>();

    eng::UiRect* panel = MakeRect(world, "Panel", canvas, {-600, 200}, {400, 300});
    eng::UiRect* start = MakeRect(world, "Start", canvas, {0, -300}, {240, 90});
    auto* button = start->Node().AddComponent<eng::Button>();

    Log log;
    button->AddListener([&] {
        ShowPanel(eng::Handle<eng::Button>(button), eng::Handle<eng::UiRect>(panel), &log).Forget();
    });

    driver.Step();  // lays the canvas out, so the button has a place on the screen
    const eng::Vec2 at = eng::UiService::ScreenCenter(*button).value();
    driver.Tap(at);
    driver.Run(10);
    driver.Tap(at);  // while the task waits: the button does not take it
    driver.Run(kFrames - 11);

    std::printf("task ran %d time(s), frames %lld to %lld; panel at x = %.1f; button %s\n",
                log.runs, static_cast<long long>(log.startedAt),
                static_cast<long long>(log.endedAt), panel->AnchoredPosition().x,
                button->interactable ? "interactable" : "held");
    // Half a second (30 frames) of delay, then 0.4 s (24 frames) of slide.
    const bool ok = log.runs == 1 && log.endedAt - log.startedAt >= 54 &&
                    panel->AnchoredPosition().x == 0 && button->interactable;
    if (!ok) std::printf("the button's task did not run as it should\n");
    return ok ? 0 : 1;
}
