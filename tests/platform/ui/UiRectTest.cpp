#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/ui/RectUtility.h"

namespace eng::uitest {

namespace {
void ExpectRect(const Rect2D& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}
}  // namespace

TEST_F(UiScene, StretchAndPointAnchorsPlaceRects) {
    // Panel stretched over the canvas with a 20 px margin at the sides and 50 at top/bottom,
    // moved 10 down.
    UiRect* panel = MakeRect("Panel", canvasNode, {0, -10}, {-40, -100});
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({1, 1});
    // Corner badge pinned by its top-right corner 10 px inside the panel's top-right corner.
    UiRect* badge = MakeRect("Badge", &panel->Node(), {-10, -10}, {100, 50});
    badge->SetAnchorMin({1, 1});
    badge->SetAnchorMax({1, 1});
    badge->SetPivot({1, 1});
    driver.Step();

    ExpectRect(panel->Rect(), -300, -518, 600, 1036);
    ExpectRect(panel->ScreenRect(), 20, 40, 600, 1036);
    ExpectRect(badge->Rect(), -100, -50, 100, 50);
    ExpectRect(badge->RectInParent(), 190, 458, 100, 50);
    ExpectRect(badge->ScreenRect(), 510, 1016, 100, 50);
    auto corners = badge->WorldCorners();
    EXPECT_NEAR(corners[2].x, 610, 1e-3f);  // upper-right
    EXPECT_NEAR(corners[2].y, 1066, 1e-3f);
    EXPECT_TRUE(badge->Contains({560, 1040}));
    EXPECT_FALSE(badge->Contains({500, 1040}));
}

TEST_F(UiScene, NodePositionAndAnchoredPositionStayInStep) {
    UiRect* badge = MakeRect("Badge", canvasNode, {-10, -10}, {100, 50});
    badge->SetAnchorMin({1, 1});
    badge->SetAnchorMax({1, 1});
    driver.Step();
    EXPECT_NEAR(badge->Node().Position().x, 630, 1e-3f);
    EXPECT_NEAR(badge->Node().Position().y, 1126, 1e-3f);

    // A wider screen: the anchored position stays and the node follows its anchor.
    driver.SetScreenSize(1280, 1136);
    driver.Step();
    EXPECT_EQ(badge->AnchoredPosition(), Vec2(-10, -10));
    EXPECT_NEAR(badge->Node().Position().x, 1270, 1e-3f);

    // Moving the node (as a position tween does) moves the anchored position with it.
    badge->Node().SetPosition({1200, 1000, 0});
    driver.Step();
    EXPECT_NEAR(badge->AnchoredPosition().x, -80, 1e-3f);
    EXPECT_NEAR(badge->AnchoredPosition().y, -136, 1e-3f);
    EXPECT_NEAR(badge->Node().Position().x, 1200, 1e-3f);

    // Setting the anchored position moves the node at once, without a frame.
    badge->SetAnchoredPosition({0, 0});
    EXPECT_NEAR(badge->Node().Position().x, 1280, 1e-3f);
    EXPECT_NEAR(badge->Node().Position().y, 1136, 1e-3f);
}

TEST_F(UiScene, ScreenPointToLocalPointUnderAScaledCanvas) {
    auto* scaler = canvasNode->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {640, 1136};
    driver.SetScreenSize(1280, 2272);  // factor 2
    // Pivot at the top-left corner; the pivot sits 10, 20 canvas units off the centre,
    // i.e. at screen pixel (660, 1176).
    UiRect* r = MakeRect("Field", canvasNode, {10, 20}, {100, 50});
    r->SetPivot({0, 1});
    driver.Step();

    Vec2 local;
    ASSERT_TRUE(RectUtility::ScreenPointToLocalPointInRectangle(*r, {700, 1150}, local));
    EXPECT_NEAR(local.x, 20, 1e-3f);
    EXPECT_NEAR(local.y, -13, 1e-3f);
    EXPECT_TRUE(RectUtility::RectangleContainsScreenPoint(*r, {700, 1150}));
    EXPECT_FALSE(RectUtility::RectangleContainsScreenPoint(*r, {650, 1150}));  // left of it
    EXPECT_FALSE(RectUtility::RectangleContainsScreenPoint(*r, {700, 1180}));  // above it

    // A collapsed rectangle has no local point: false and (0, 0).
    r->Node().SetLocalScale({0, 1, 1});
    local = {5, 5};
    EXPECT_FALSE(RectUtility::ScreenPointToLocalPointInRectangle(*r, {700, 1150}, local));
    EXPECT_EQ(local, Vec2(0, 0));
}

}  // namespace eng::uitest
