/*
 * Drives UI buttons with simulated mouse and touch input and checks how many clicks each one
 * gives. Most tests build buttons through the UiScene fixture, whose MakeButton ties an int
 * counter to each button, so a click shows up as an increment. Press and Release each step one
 * frame themselves, while Tap needs frames run after it before a counter is read. The canvas fills
 * a 640 x 1136 screen with its origin at the centre, so anchored position (0, 0) is screen pixel
 * (320, 568).
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/core/Log.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/ui/UiComponents.h"

namespace eng::uitest {

namespace {
constexpr Vec2 kNowhere{20, 20};  // bare canvas, away from every button
}

// One press and release pair with the clicks it should give; name also becomes the suffix of the
// generated test's name.
struct PressRelease {
    const char* name;
    bool pressOnButton, releaseOnButton;
    int clicks;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// PressRelease; failure messages then show the case name instead of raw bytes.
inline void PrintTo(const PressRelease& c, std::ostream* os) {
    *os << c.name;
}

// UiScene already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class ClickOnRelease : public UiScene, public ::testing::WithParamInterface<PressRelease> {};

TEST_P(ClickOnRelease, FiresOnlyWhenPressedAndReleasedOverTheSameButton) {
    int clicks = 0;
    Button* b = MakeButton("Next", canvasNode, {0, 0}, {200, 80}, &clicks);
    driver.Step();
    const auto& c = GetParam();
    Press(c.pressOnButton ? Center(*b) : kNowhere);
    EXPECT_EQ(clicks, 0) << "a press alone never clicks";
    // The button reaches 100 and 40 px from its centre, so an offset of (90, 30) stays on it and
    // shows that the pointer may move between press and release.
    Release(c.releaseOnButton ? Center(*b) + Vec2(90, 30) : kNowhere);  // still inside
    EXPECT_EQ(clicks, c.clicks) << c.name;
}

// The last argument turns each name into part of a test name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickOnRelease,
    ::testing::Values(PressRelease{"PressedAndReleasedOverIt", true, true, 1},
                      PressRelease{"ReleasedElsewhere", true, false, 0},
                      PressRelease{"PressedElsewhereReleasedOverIt", false, true, 0}),
    [](const ::testing::TestParamInfo<PressRelease>& i) { return std::string(i.param.name); });

TEST_F(UiScene, ReleaseOverAnotherButtonClicksNeither) {
    int a = 0, b = 0;
    Button* left = MakeButton("Left", canvasNode, {-150, 0}, {100, 100}, &a);
    Button* right = MakeButton("Right", canvasNode, {150, 0}, {100, 100}, &b);
    driver.Step();
    Press(Center(*left));
    Release(Center(*right));
    // The counters only go up, so a sum of 0 means that neither button clicked.
    EXPECT_EQ(a + b, 0);
}

TEST_F(UiScene, TransparentImageStillClicksButAHitlessOneDoesNot) {
    int clicks = 0;
    Button* b = MakeButton("Invisible", canvasNode, {0, 0}, {100, 100}, &clicks);
    // Zero alpha draws nothing, yet the click below still counts: hits depend on raycastTarget,
    // not on colour.
    b->targetGraphic->color = {0, 0, 0, 0};
    driver.Step();
    driver.Tap(Center(*b));
    driver.Run(2);
    EXPECT_EQ(clicks, 1);

    b->targetGraphic->raycastTarget = false;
    driver.Tap(Center(*b));
    driver.Run(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiScene, TopmostOfOverlappingButtonsTakesTheClick) {
    int below = 0, above = 0;
    MakeButton("Below", canvasNode, {0, 0}, {200, 200}, &below);
    Button* top = MakeButton("Above", canvasNode, {50, 0}, {200, 200}, &above);  // later sibling
    driver.Step();
    // Below spans x 220 to 420 and Above 270 to 470; 60 px left of Above's centre is x 310, which
    // lies in both.
    driver.Tap(Center(*top) - Vec2(60, 0));  // inside both
    driver.Run(2);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(above, 1);

    // Across canvases the sort order decides, not the order they were made in.
    SceneNode* popupNode = world.CreateNode("Popup");
    popupNode->AddComponent<Canvas>()->sortOrder = 5;
    int popup = 0;
    // Covers the whole screen, so the taps below land on both canvases and only the sort order (5
    // against 1, then 5 against 9) picks the winner.
    MakeButton("Cover", popupNode, {0, 0}, {640, 1136}, &popup);
    canvas->sortOrder = 1;
    driver.Tap(Center(*top));
    driver.Run(2);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(popup, 1);
    canvas->sortOrder = 9;
    driver.Tap(Center(*top));
    driver.Run(2);
    EXPECT_EQ(above, 2);
    EXPECT_EQ(popup, 1);
}

TEST_F(UiScene, ChildGraphicClicksItsButtonAndBlankGraphicsBlock) {
    int clicks = 0, under = 0;
    MakeButton("Under", canvasNode, {0, 0}, {300, 300}, &under);
    Button* b = MakeButton("Labelled", canvasNode, {0, 0}, {200, 80}, &clicks);
    // The label lies within the button and shares its centre, so the tap on the centre hits the
    // label's image and the click has to reach the button that is its parent.
    UiRect* label = MakeRect("Label", &b->Node(), {0, 0}, {180, 60});
    label->Node().AddComponent<Image>();  // drawn over the button, hit first
    // Spans y 658 to 718, inside Under (418 to 718) but clear of Labelled (528 to 608), so a tap
    // on its centre could only click Under if the blocker let it through.
    UiRect* blocker = MakeRect("Blocker", canvasNode, {0, 120}, {300, 60});
    blocker->Node().AddComponent<Image>();  // no button: swallows the press
    driver.Step();
    driver.Tap(Center(*b));
    driver.Run(2);
    EXPECT_EQ(clicks, 1);
    driver.Tap(blocker->ScreenRect().Center());
    driver.Run(2);
    EXPECT_EQ(under, 0);
}

TEST_F(UiScene, InactiveOrNonInteractableButtonsAreSkipped) {
    int below = 0, above = 0;
    MakeButton("Below", canvasNode, {0, 0}, {200, 200}, &below);
    Button* top = MakeButton("Above", canvasNode, {0, 0}, {200, 200}, &above);
    // Both buttons share one centre, so with the upper one inactive the same tap falls to the
    // lower one.
    top->Node().SetActive(false);
    driver.Step();
    driver.Tap(Center(*top));
    driver.Run(2);
    EXPECT_EQ(above, 0);
    EXPECT_EQ(below, 1);

    // Not interactable: it still covers the one below but does not click.
    top->Node().SetActive(true);
    top->interactable = false;
    driver.Tap(Center(*top));
    driver.Run(2);
    EXPECT_EQ(above, 0);
    EXPECT_EQ(below, 1);

    // A press whose button goes inactive before the release gives no click.
    top->interactable = true;
    // Press and Release are split here so that the node can be switched off between the two
    // frames.
    Press(Center(*top));
    top->Node().SetActive(false);
    Release(Center(*top));
    EXPECT_EQ(above, 0);
}

TEST_F(UiScene, DeviceModeClicksWithTouchZero) {
    int clicks = 0;
    Button* b = MakeButton("Retry", canvasNode, {0, -300}, {200, 80}, &clicks);
    driver.SetInputMode(InputMode::Device);
    driver.Step();
    // The tap is spread over two steps, the first giving the touch's start and the second its end.
    driver.Tap(Center(*b));
    driver.Step();
    EXPECT_EQ(clicks, 0);  // began
    driver.Step();
    EXPECT_EQ(clicks, 1);  // ended over it
    // The mouse is not read in device mode.
    Press(Center(*b));
    Release(Center(*b));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiScene, ListenersRunInOrderAndAFailingOneDoesNotStopTheOthers) {
    int unused = 0;
    Button* b = MakeButton("B", canvasNode, {0, 0}, {100, 100}, &unused);
    // Drops the counting listener that MakeButton added, leaving just the ones registered below.
    b->RemoveAllListeners();
    std::vector<std::string> log;
    b->AddListener([&] { log.push_back("first"); });
    // AddListener returns an id for RemoveListener, which gives true once and false when that id
    // is already gone.
    int second = b->AddListener([&] { log.push_back("second"); });
    b->AddListener([&] { throw std::runtime_error("boom"); });
    b->AddListener([&] {
        log.push_back("last");
        // The button is gone once this has run, so b must not be used after the tap.
        world.DestroyImmediate(&b->Node());  // a listener may destroy its own button
    });
    EXPECT_TRUE(b->RemoveListener(second));
    EXPECT_FALSE(b->RemoveListener(second));
    LogCapture capture;
    driver.Step();
    driver.Tap(Center(*b));
    driver.Run(2);
    // "last" was added after the throwing listener, so its entry shows that the exception was
    // caught and the remaining listeners still ran.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "last"}));
    EXPECT_TRUE(capture.Contains("boom"));
    driver.Run(2);  // nothing left pressed or referenced
}

TEST_F(UiScene, HarnessFindsAndClicksButtonsByName) {
    int clicks = 0;
    MakeButton("NextButton", canvasNode, {100, 200}, {120, 60}, &clicks);
    driver.Step();
    auto& ui = world.Service<UiService>();
    Button* b = ui.FindButton("NextButton");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(ui.FindButton("Missing"), nullptr);
    Vec2 c = Center(*b);
    // The canvas centre (320, 568) plus the anchored (100, 200) gives (420, 768).
    EXPECT_NEAR(c.x, 420, 1e-3f);
    EXPECT_NEAR(c.y, 768, 1e-3f);
    EXPECT_EQ(ui.ButtonAt(c), b);
    driver.Tap(c);
    driver.Run(2);
    EXPECT_EQ(clicks, 1);
}

TEST(UiRegistry, EveryUiTypeIsRegisteredWithItsFields) {
    ComponentRegistry r;
    RegisterUiComponents(r);
    struct Want {
        const char* type;
        const char* field;
    };
    for (auto w : {Want{"Canvas", "sortOrder"}, Want{"CanvasScaler", "matchWidthOrHeight"},
                   Want{"UiRect", "anchoredPosition"}, Want{"Image", "color"},
                   Want{"TextLabel", "text"}, Want{"Button", "targetGraphic"}}) {
        const ComponentTypeInfo* t = r.Find(w.type);
        // ASSERT rather than EXPECT, because the lines below dereference t.
        ASSERT_NE(t, nullptr) << w.type;
        EXPECT_NE(t->FindField(w.field), nullptr) << w.type << "." << w.field;
        EXPECT_NE(t->create(), nullptr);
    }
}

}  // namespace eng::uitest

namespace eng::uitest {

// The click stream hears a click after the button's own listeners, and only clicks that ran
// them: a button that is not interactable is silent.
TEST_F(UiScene, TheClickStreamFollowsClicksThatRanTheirListeners) {
    int clicks = 0;
    Button* b = MakeButton("Sound", canvasNode, {0, 0}, {200, 80}, &clicks);
    std::vector<std::string> heard;
    auto sub = world.Service<UiService>().OnButtonClicked().Subscribe([&](Button* clicked) {
        // clicks is already 1 here only if the button's own listener ran first, so the suffix
        // records the order.
        heard.push_back(clicked->Node().Name() + (clicks == 1 ? " after" : " before"));
    });
    driver.Step();
    Press(Center(*b));
    Release(Center(*b));
    EXPECT_EQ(heard, std::vector<std::string>{"Sound after"});
    b->interactable = false;
    Press(Center(*b));
    Release(Center(*b));
    EXPECT_EQ(heard.size(), 1u);
    // The callback holds references to locals of this test, while the world belongs to the fixture
    // and outlives them, so the subscription ends first.
    sub.Dispose();
}

}  // namespace eng::uitest
