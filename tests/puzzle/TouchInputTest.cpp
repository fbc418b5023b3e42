// The touch input on a small scene made in code: a camera, one jar-like touch target with a
// collider, a plain collider without a target, and an invisible UI button paired with the jar.
#include <gtest/gtest.h>

#include <map>

#include "board/BoardTypes.h"
#include "board/PieceContainerView.h"
#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "puzzle/InGameInputManager.h"
#include "puzzle/PuzzleTypes.h"
#include "puzzle/ZKUtil.h"
#include "tests/support/SceneFields.h"

using namespace eng;
using Brisk::SortPuzzle::InGameInputManager;
using Brisk::SortPuzzle::ITouchTarget;

namespace {

// Stands in for a jar wherever a test only needs to know whether a touch arrived. It is a
// component as well as a touch target, so it can share a node with the collider that the touch ray
// hits.
struct CountingTarget : Component, ITouchTarget {
    int touches = 0;
    void OnTouch() override { ++touches; }
};

// The constructor builds the whole scene and runs one frame, so a test body starts with the input
// component already attached. Without the button, the jar carries a CountingTarget and `counter`
// is set. With it, the jar carries a PieceContainerView, `model`, `image` and `button` are set,
// and `counter` stays null.
class TouchInput : public ::testing::Test {
protected:
    explicit TouchInput(bool withButtonIn = false) : driver(world), withButton(withButtonIn) {
        driver.SetScreenSize(640, 1136);
        SceneNode* cam = world.CreateNode("Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        // Jar, Plain and Far stand at x 0, 3 and -3, so that each has its own place on the screen
        // and a tap aimed at one does not land on another.
        target = world.CreateNode("Jar");
        target->SetPosition({0, 0, 10});
        target->AddComponent<BoxCollider>();
        if (!withButton)
            counter = target->AddComponent<CountingTarget>();  // else the jar view is the target
        // Has a collider but no ITouchTarget, so the ray has something to hit that cannot receive
        // a touch.
        SceneNode* plain = world.CreateNode("Plain");
        plain->SetPosition({3, 0, 10});
        plain->AddComponent<BoxCollider>();
        // A full touch target with its own counter, so distance is the one thing that keeps it
        // from being touched.
        SceneNode* far = world.CreateNode("Far");
        far->SetPosition({-3, 0, 40});
        far->AddComponent<BoxCollider>();
        farCounter = far->AddComponent<CountingTarget>();
        RegisterPuzzleComponents(ComponentRegistry::Global());
        RegisterBoardComponents(ComponentRegistry::Global());
        // Created through the registry by its name, as a scene file would name it, and not with
        // AddComponent. That leaves a moment between creation and Attach in which its fields can
        // be filled.
        auto inputComponent = ComponentRegistry::Global().Find("InGameInputManager")->create();
        input = static_cast<InGameInputManager*>(inputComponent.get());
        SceneNode* inputNode = world.CreateNode("Input");
        // Must come before Attach, so that the component already holds its button and view lists
        // when it joins the world.
        if (withButton) AddPairedButton(inputComponent);
        inputNode->Attach(inputComponent);
        input->OnInputTouchPieceContainer().Subscribe(
            [this](const Brisk::SortPuzzle::PieceContainerModelPtr&) { ++published; });
        driver.Step();
    }
    // Projects a node through the test camera and drops the depth, giving the point in pixels at
    // which a tap must land to hit that node.
    Vec2 ScreenOf(SceneNode* n) {
        Vec3 p = camera->WorldToScreenPoint(n->Position());
        return {p.x, p.y};
    }

    // A jar view with a model and an invisible button laid over the jar, paired with it.
    void AddPairedButton(const std::shared_ptr<Component>& inputComponent) {
        // Model and view refer to each other: the model gets a handle to the view, then the view
        // is set up with the model. The shared `model` lets a test check which jar a tap named.
        auto* view = target->AddComponent<PieceContainerView>();
        model = std::make_shared<Brisk::SortPuzzle::PieceContainerModel>();
        model->SetView(Handle<PieceContainerView>(view));
        view->Setup(model);
        SceneNode* canvas = world.CreateNode("Canvas");
        canvas->AddComponent<Canvas>();
        SceneNode* b = world.CreateNode("JarButton", canvas);
        auto* rect = b->AddComponent<UiRect>();
        rect->SetSizeDelta({200, 200});
        // The anchored position is an offset from the middle of the 640 x 1136 screen, hence the
        // subtraction of (320, 568). A jar projected to (320, 568) gives an offset of (0, 0).
        rect->SetAnchoredPosition(ScreenOf(target) - Vec2(320, 568));
        image = b->AddComponent<Image>();
        button = b->AddComponent<Button>();
        button->targetGraphic = Handle<Image>(image);
        // Each "ref" is a key into the map passed last, which supplies the live component. Button
        // and view are paired by their place in the two lists, so the lists must keep the same
        // length and order.
        SetSceneFields(*inputComponent,
                       {{"_containerButtons", {{{"ref", "button"}}}},
                        {"_containerViews", {{{"ref", "view"}}}}},
                       {{"button", std::static_pointer_cast<Component>(button->shared_from_this())},
                        {"view", std::static_pointer_cast<Component>(view->shared_from_this())}});
    }

    // Declared before `driver`, which is constructed from it: members are initialised in the order
    // of declaration, whatever the initialiser list says.
    World world;
    headless::HeadlessDriver driver;
    bool withButton = false;
    std::shared_ptr<Brisk::SortPuzzle::PieceContainerModel> model;
    Image* image = nullptr;
    Button* button = nullptr;
    Camera* camera = nullptr;
    SceneNode* target = nullptr;
    CountingTarget* counter = nullptr;
    CountingTarget* farCounter = nullptr;
    InGameInputManager* input = nullptr;
    int published = 0;
};

}  // namespace

TEST_F(TouchInput, ATouchThatBeginsOnATargetTouchesItOnce) {
    driver.Tap(ScreenOf(target));
    driver.Run(5);  // holding and releasing do nothing more
    EXPECT_EQ(counter->touches, 1);
}

// Each tap gets two frames, one for the press and one for the release, so that it is over before
// the next begins.
TEST_F(TouchInput, EmptySpaceAPlainColliderAndFarTargetsGiveNothing) {
    driver.Tap({5, 5});
    driver.Run(2);
    driver.Tap(ScreenOf(world.ActiveScene().Find("Plain")));
    driver.Run(2);
    SceneNode* far = world.ActiveScene().Find("Far");
    // Guards the set-up: Far is about 40.1 units from the origin (3 across, 40 deep). If the ray
    // were made longer than that, this would fail and explain the touch that follows.
    EXPECT_GT(glm::length(far->Position()), InGameInputManager::kTouchRayLength);
    driver.Tap(ScreenOf(far));
    driver.Run(2);
    EXPECT_EQ(counter->touches, 0);
    EXPECT_EQ(farCounter->touches, 0);
}

// Finger 0 is held on empty space while finger 1 lands on the jar, so a touch counted here would
// have come from the second finger. Both are lifted before finger 0 tries the jar itself, which
// shows that the jar does respond.
TEST_F(TouchInput, OnADeviceOnlyTheFirstFingerCounts) {
    driver.SetInputMode(InputMode::Device);
    driver.BeginTouch(0, {5, 5});  // first finger on empty space, held
    driver.Step();
    driver.BeginTouch(1, ScreenOf(target));  // a second finger over the jar
    driver.Run(3);
    EXPECT_EQ(counter->touches, 0);
    driver.EndTouch(0);
    driver.EndTouch(1);
    driver.Run(2);
    driver.BeginTouch(0, ScreenOf(target));
    driver.Step();
    EXPECT_EQ(counter->touches, 1);
    EXPECT_EQ(ZKUtil::TouchPosition.x, ScreenOf(target).x);
}

class TouchInputWithButton : public TouchInput {
protected:
    TouchInputWithButton() : TouchInput(true) {}
};

// One tap reaches the same stream by two routes on two frames. The count after each step pins that
// order, so a change that joins or delays the routes shows up here.
TEST_F(TouchInputWithButton, RayTapsWhenATouchBeginsAndTheButtonWhenItIsReleased) {
    EXPECT_EQ(image->color.a, 0.0f);  // invisible, still clickable
    std::vector<Brisk::SortPuzzle::PieceContainerModelPtr> taps;
    input->OnInputTouchPieceContainer().Subscribe(
        [&](const Brisk::SortPuzzle::PieceContainerModelPtr& m) { taps.push_back(m); });
    driver.Tap(ScreenOf(target));
    driver.Step();
    ASSERT_EQ(taps.size(), 1u);  // the ray, at the press
    driver.Step();
    ASSERT_EQ(taps.size(), 2u);  // the button's click, at the release
    EXPECT_EQ(taps[1], model);
}

// One reading is taken per frame: idle, pressed, held, released. The position has z 0, and is all
// zero before the first press.
TEST(ZKUtilTouch, DesktopPhasesFollowMouseButtonZero) {
    World world;
    headless::HeadlessDriver driver(world);
    std::vector<ZKUtil::TouchInfo> seen;
    driver.Step();
    seen.push_back(ZKUtil::GetTouch());
    EXPECT_EQ(ZKUtil::GetTouchPosition(), Vec3(0, 0, 0));
    driver.SetMouse(true, {10, 20});
    driver.Step();
    seen.push_back(ZKUtil::GetTouch());
    EXPECT_EQ(ZKUtil::GetTouchPosition(), Vec3(10, 20, 0));
    driver.Step();  // held without moving still reads MOVED
    seen.push_back(ZKUtil::GetTouch());
    driver.SetMouse(false, {10, 20});
    driver.Step();
    seen.push_back(ZKUtil::GetTouch());
    using T = ZKUtil::TouchInfo;
    EXPECT_EQ(seen, (std::vector<T>{T::NONE, T::BEGAN, T::MOVED, T::ENDED}));
    EXPECT_EQ(static_cast<int>(T::NONE), 99);
}

// The empty function must be skipped, since calling an empty std::function throws. The other two
// add 2 and 5, which makes the 7.
TEST(ZKUtilSafeCall, CallsOnlyWhenSet) {
    int calls = 0;
    std::function<void()> none;
    ZKUtil::SafeCall(none);
    std::function<void(int, const char*)> two = [&](int a, const char*) { calls += a; };
    ZKUtil::SafeCall(two, 2, "x");
    std::function<void(int)> one = [&](int a) { calls += a; };
    ZKUtil::SafeCall(one, 5);
    EXPECT_EQ(calls, 7);
}

// The manager is persistent: the first level's instance serves every reload, and the copy a
// reloaded level brings destroys itself. The buttons of each new level, paired with that
// level's jars, must still tap them (they did nothing after the first reload).
TEST(TouchInputReload, TheButtonsOfEveryLoadedLevelTapTheirJars) {
    World world;
    headless::HeadlessDriver driver(world);
    driver.SetScreenSize(640, 1136);
    RegisterPuzzleComponents(ComponentRegistry::Global());
    RegisterBoardComponents(ComponentRegistry::Global());
    // What the level built last: its jar's model and its button.
    std::shared_ptr<Brisk::SortPuzzle::PieceContainerModel> model;
    Button* button = nullptr;
    // Runs on every load and captures by reference, so `model` and `button` are overwritten and
    // refer to the newest level.
    world.RegisterSceneBuilder("Level", [&](World& w, Scene&) {
        SceneNode* jar = w.CreateNode("Jar");  // no collider: only the button reaches it
        auto* view = jar->AddComponent<PieceContainerView>();
        model = std::make_shared<Brisk::SortPuzzle::PieceContainerModel>();
        model->SetView(Handle<PieceContainerView>(view));
        view->Setup(model);
        SceneNode* canvas = w.CreateNode("Canvas");
        canvas->AddComponent<Canvas>();
        SceneNode* b = w.CreateNode("JarButton", canvas);
        b->AddComponent<UiRect>()->SetSizeDelta({200, 200});
        b->AddComponent<Image>();
        button = b->AddComponent<Button>();
        auto input = ComponentRegistry::Global().Find("InGameInputManager")->create();
        SetSceneFields(*input,
                       {{"_containerButtons", {{{"ref", "button"}}}},
                        {"_containerViews", {{{"ref", "view"}}}}},
                       {{"button", std::static_pointer_cast<Component>(button->shared_from_this())},
                        {"view", std::static_pointer_cast<Component>(view->shared_from_this())}});
        w.CreateNode("Input")->Attach(input);
    });
    std::vector<Brisk::SortPuzzle::PieceContainerModelPtr> taps;
    for (int load = 0; load < 3; ++load) {
        SCOPED_TRACE("load " + std::to_string(load + 1));
        world.LoadSceneNow("Level");
        driver.Step();
        InGameInputManager* input = InGameInputManager::I();
        ASSERT_NE(input, nullptr);
        // Subscribed on the first load only, because the same manager serves the later ones.
        // Subscribing again would record each tap more than once and break the count of one below.
        if (load == 0)
            input->OnInputTouchPieceContainer().Subscribe(
                [&](const Brisk::SortPuzzle::PieceContainerModelPtr& m) { taps.push_back(m); });
        // Counted after the step, by which time the copy that came with a reloaded level must be
        // gone.
        EXPECT_EQ(world.FindObjectsOfType<InGameInputManager>().size(), 1u) << "one serves";
        // Falls back to the image on the button's own node when no target graphic is set, as this
        // builder leaves it unassigned.
        EXPECT_EQ(button->targetGraphic ? button->targetGraphic->color.a
                                        : button->Node().GetComponent<Image>()->color.a,
                  0.0f)
            << "invisible";
        // Drops the taps of earlier loads, so the count and the model compared below belong to
        // this level alone.
        taps.clear();
        driver.Tap({320, 568});  // the button sits at the canvas's centre
        driver.Run(2);           // clicked at the release
        ASSERT_EQ(taps.size(), 1u);
        EXPECT_EQ(taps[0], model) << "this level's jar";
    }
}
