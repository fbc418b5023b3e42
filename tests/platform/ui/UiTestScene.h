#pragma once
// A small UI scene for the tests: a world stepped by the headless driver with one root canvas.

#include <gtest/gtest.h>

#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiService.h"

namespace eng::uitest {

class UiScene : public ::testing::Test {
protected:
    World world;
    headless::HeadlessDriver driver{world};
    SceneNode* canvasNode = nullptr;
    Canvas* canvas = nullptr;

    void SetUp() override {
        driver.SetScreenSize(640, 1136);
        canvasNode = world.CreateNode("Canvas");
        canvas = canvasNode->AddComponent<Canvas>();
    }

    /// A node with a point-anchored UiRect at the parent's centre.
    UiRect* MakeRect(const char* name, SceneNode* parent, Vec2 anchored, Vec2 size) {
        SceneNode* n = world.CreateNode(name, parent);
        auto* r = n->AddComponent<UiRect>();
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(anchored);
        return r;
    }

    /// A button drawn by an image; its clicks are counted in *clicks.
    Button* MakeButton(const char* name, SceneNode* parent, Vec2 anchored, Vec2 size, int* clicks) {
        UiRect* r = MakeRect(name, parent, anchored, size);
        r->Node().AddComponent<Image>();
        auto* b = r->Node().AddComponent<Button>();
        b->AddListener([clicks] { ++*clicks; });
        return b;
    }

    Vec2 Center(const Button& b) { return UiService::ScreenCenter(b).value(); }

    void Press(Vec2 p) {
        driver.SetMouse(true, p);
        driver.Step();
    }
    void Release(Vec2 p) {
        driver.SetMouse(false, p);
        driver.Step();
    }
};

}  // namespace eng::uitest
