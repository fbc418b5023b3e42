// The touch pointer on a scene made in code: the manager's node holds its canvas, the touch
// point and the three looks, as the Promo scene has them. 60 frames a second, 640 x 1136.
#include <gtest/gtest.h>

#include <string>

#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/ShaderMaterial.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "promo_tools/PromoToolTypes.h"
#include "promo_tools/SlimeRenderer.h"
#include "promo_tools/ZKCreativeManager.h"
#include "tests/support/SceneFields.h"

using namespace eng;

namespace {

/// Counts how often its node becomes active.
struct ShowCounter : Component {
    int shows = 0;
    void OnEnable() override { ++shows; }
};

/// Reloads on R like the level's presenter does.
struct ReloadOnR : Component {
    void Update() override {
        if (GetWorld().GetInput().GetKeyDown(Key::R))
            GetWorld().LoadScene(GetWorld().ActiveSceneName());
    }
};

struct Pointer {
    ZKCreativeManager* manager = nullptr;
    UiRect* point = nullptr;
    ShowCounter* shows = nullptr;
    SceneNode* looks[3] = {};
};

/// The manager on the canvas node; `pointerInside` false puts the touch point in a canvas of
/// the scene's own instead (a reference that dies with a reload).
Pointer BuildPointer(World& world, int touchUI, bool persistent = true, bool pointerInside = true) {
    RegisterPromoToolComponents(ComponentRegistry::Global());
    Pointer p;
    SceneNode* canvasNode = world.CreateNode("PointerCanvas");
    auto* canvas = canvasNode->AddComponent<Canvas>();
    canvasNode->AddComponent<CanvasScaler>()->referenceResolution = {640, 1136};
    SceneNode* pointParent = canvasNode;
    if (!pointerInside) {
        pointParent = world.CreateNode("SceneCanvas");
        pointParent->AddComponent<Canvas>();
    }
    SceneNode* point = world.CreateNode("TouchPoint", pointParent);
    p.point = point->AddComponent<UiRect>();
    point->SetActive(false);
    p.shows = point->AddComponent<ShowCounter>();  // counts from the first show on
    std::map<std::string, std::shared_ptr<Component>> objects{{"canvas", Shared(canvas)},
                                                              {"point", Shared(p.point)}};
    const char* names[3] = {"Hand", "GreenPencil", "YellowPencil"};
    for (int i = 0; i < 3; ++i) {
        p.looks[i] = world.CreateNode(names[i], point);
        objects[names[i]] = Shared(p.looks[i]->AddComponent<Image>());
        p.looks[i]->SetActive(false);
    }
    p.manager = AddRegistered<ZKCreativeManager>(*canvasNode, "ZKCreativeManager");
    p.manager->IsDontDestroy = persistent;
    SetSceneFields(*p.manager,
                   {{"_canvas", {{"ref", "canvas"}}},
                    {"_touchPoint", {{"ref", "point"}}},
                    {"_hand", {{"ref", "Hand"}}},
                    {"_greenPencil", {{"ref", "GreenPencil"}}},
                    {"_yellowPencil", {{"ref", "YellowPencil"}}},
                    {"_touchUI", touchUI}},
                   objects);
    return p;
}

class CreativeManager : public ::testing::Test {
protected:
    World world;
    headless::HeadlessDriver driver{world};
    int loads = 0;

    void SetUp() override {
        driver.SetScreenSize(640, 1136);
        world.AddSceneLoadedListener([this](Scene&) { ++loads; });
    }
    /// The canvas-local point of a screen point (the canvas is centred, one unit a pixel).
    static Vec2 Local(Vec2 screen) { return screen - Vec2(320, 568); }
};

TEST_F(CreativeManager, ThePointerFollowsAHeldButtonAndHidesWhenItLifts) {
    Pointer p = BuildPointer(world, 1);
    driver.Step();
    driver.SetMouse(true, {100, 200});
    driver.Step();
    EXPECT_TRUE(p.point->Node().ActiveSelf());
    EXPECT_EQ(p.point->AnchoredPosition(), Local({100, 200}));
    driver.SetMouse(true, {300, 900});
    driver.Step();
    EXPECT_EQ(p.point->AnchoredPosition(), Local({300, 900}));
    driver.SetMouse(false, {300, 900});
    driver.Step();
    EXPECT_FALSE(p.point->Node().ActiveSelf());
    EXPECT_EQ(p.shows->shows, 1);
}

TEST_F(CreativeManager, APressAndAReleaseInOneFrameShowThePointerThereAndHideItInThatFrame) {
    Pointer p = BuildPointer(world, 1);
    driver.Step();
    driver.SetMouse(true, {100, 200});
    driver.Step();
    ASSERT_EQ(p.shows->shows, 1);
    // Between two frames the button goes up, the pointer moves, the button goes down and up
    // again: the next frame reads a press and a release.
    InputDevice& device = world.Device();
    device.FeedMouseButton0(false);
    device.pointer = {500, 1000};
    device.FeedMouseButton0(true);
    device.FeedMouseButton0(false);
    driver.Step();
    ASSERT_TRUE(world.GetInput().GetMouseButton0Down());
    ASSERT_TRUE(world.GetInput().GetMouseButton0Up());
    EXPECT_EQ(p.point->AnchoredPosition(), Local({500, 1000})) << "moved to the new place";
    EXPECT_FALSE(p.point->Node().ActiveSelf()) << "and hidden again in that frame";
    driver.Step();
    EXPECT_FALSE(p.point->Node().ActiveSelf());
}

TEST_F(CreativeManager, OnlyTheChosenLookIsSwitchedOnAndNoneSwitchesNothing) {
    for (int touchUI : {0, 1, 2, 3}) {
        SCOPED_TRACE(touchUI);
        world.RegisterSceneBuilder("Take", [touchUI](World& w, Scene&) {
            BuildPointer(w, touchUI, /*persistent=*/false);
        });
        world.LoadSceneNow("Take");
        driver.Step();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(world.ActiveScene()
                          .Find(i == 0   ? "Hand"
                                : i == 1 ? "GreenPencil"
                                         : "YellowPencil")
                          ->ActiveSelf(),
                      touchUI == i + 1);
        // With None the pointer still moves and shows, drawing whatever the scene put under it.
        driver.SetMouse(true, {40, 60});
        driver.Step();
        auto* point = world.ActiveScene().Find("TouchPoint");
        EXPECT_TRUE(point->ActiveSelf());
        EXPECT_EQ(point->GetComponent<UiRect>()->AnchoredPosition(), Local({40, 60}));
        driver.SetMouse(false, {40, 60});
        driver.Step();
    }
}

TEST_F(CreativeManager, OneRPressLoadsTheSceneOnceThoughSeveralComponentsWatchR) {
    world.RegisterSceneBuilder("Take", [](World& w, Scene&) {
        BuildPointer(w, 1);
        w.CreateNode("Presenter")->AddComponent<ReloadOnR>();
        auto* slimes = AddRegistered<SlimeRenderer>(*w.CreateNode("Slimes"), "SlimeRenderer");
        (void)slimes;
    });
    world.LoadSceneNow("Take");
    driver.Run(2);
    ASSERT_EQ(loads, 1);
    driver.PressKey(Key::R);
    driver.Run(3);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(world.FindObjectsOfType<ZKCreativeManager>().size(), 1u)
        << "the reloaded copy removed itself";
}

TEST_F(CreativeManager, ThePersistentManagerKeepsAWorkingPointerAfterAReload) {
    world.RegisterSceneBuilder("Take", [](World& w, Scene&) { BuildPointer(w, 1); });
    world.LoadSceneNow("Take");
    driver.Step();
    ZKCreativeManager* first = ZKCreativeManager::I();
    driver.PressKey(Key::R);
    driver.Run(3);
    ASSERT_EQ(ZKCreativeManager::I(), first);
    driver.SetMouse(true, {200, 300});
    driver.Step();
    SceneNode* point = world.PersistentScene().Find("TouchPoint");
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(point->ActiveSelf());
    EXPECT_EQ(point->GetComponent<UiRect>()->AnchoredPosition(), Local({200, 300}));
}

TEST_F(CreativeManager, APointerThatDiedWithTheSceneIsLeftAloneAndRStillReloads) {
    world.RegisterSceneBuilder("Take", [](World& w, Scene&) {
        BuildPointer(w, 1, /*persistent=*/true, /*pointerInside=*/false);
    });
    world.LoadSceneNow("Take");
    driver.Step();
    driver.PressKey(Key::R);
    driver.Run(3);
    ASSERT_EQ(loads, 2);
    driver.SetMouse(true, {200, 300});
    driver.Step();  // the survivor's touch point is gone: nothing to move, nothing thrown
    driver.SetMouse(false, {200, 300});
    driver.Step();
    driver.PressKey(Key::R);
    driver.Run(3);
    EXPECT_EQ(loads, 3);
}

TEST_F(CreativeManager, WithoutATouchPointOnlyRIsWatched) {
    Pointer p = BuildPointer(world, 1);
    SetSceneFields(*p.manager, {{"_touchPoint", nullptr}});
    driver.Step();
    driver.SetMouse(true, {100, 100});
    driver.Step();
    EXPECT_FALSE(p.point->Node().ActiveSelf());
    driver.PressKey(Key::R);
    EXPECT_EQ(loads, 0);
    world.RegisterSceneBuilder(world.ActiveSceneName(), [](World&, Scene&) {});
    driver.Run(2);
    EXPECT_EQ(loads, 1);
}

}  // namespace
