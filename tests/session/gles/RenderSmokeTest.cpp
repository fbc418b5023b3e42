// The real GLES backend under a private Xvfb with Mesa's software GL: the level after Start
// and the popup after a scripted clear, checked by the colours of their pixels. Skipped only
// when Xvfb cannot start. The pictures are left in the build folder for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "board/InGameRootView.h"
#include "board/PieceContainerView.h"
#include "harness/PlayScript.h"
#include "platform/backends/gles/GlesRenderer.h"
#include "platform/backends/gles/GlesWindow.h"
#include "platform/backends/gles/RenderTarget.h"
#include "platform/backends/gles/ShaderMaterial.h"
#include "platform/backends/gles/WindowLoop.h"
#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/core/Log.h"
#include "platform/physics/DebugDraw.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiService.h"
#include "session/HeadlessSession.h"
#include "session/LoadErrorCard.h"
#include "tests/support/GlesSuite.h"

namespace {

constexpr int kW = 540, kH = 960;

struct Rgb {
    float r, g, b;
    float Distance(const Rgb& o) const {
        return std::max({std::abs(r - o.r), std::abs(g - o.g), std::abs(b - o.b)});
    }
};

class RenderSmoke : public testsupport::GlesSuite {
protected:
    /// Plays `script` to `frames` and renders the last frame.
    std::vector<uint8_t> Render(HeadlessSession& s, const std::vector<ScriptEvent>& script,
                                int frames, const char* png, bool load = true) {
        s.Driver().SetScreenSize(kW, kH);
        eng::gles::Renderer renderer(store_);
        EXPECT_TRUE(renderer.Ok()) << renderer.Error();
        eng::gles::RenderTarget target(kW, kH);
        EXPECT_TRUE(target.Valid());
        s.World().AddFrameHook(eng::frame_order::Renderer, [&] { renderer.Observe(s.World()); });
        if (load) s.Load("Ingame");
        s.Play(script, frames);
        target.Bind();
        renderer.Render(s.World(), kW, kH);
        drawCalls_ = renderer.Stats().drawCalls;
        auto px = target.ReadPixels();
        std::string error;
        eng::gles::WritePng(std::string(SP_BINARY_DIR "/") + png, kW, kH, px, error);
        return px;
    }
    static Rgb At(const std::vector<uint8_t>& px, eng::Vec2 screen) {
        int x = std::clamp(static_cast<int>(screen.x), 0, kW - 1);
        int y = std::clamp(kH - 1 - static_cast<int>(screen.y), 0, kH - 1);  // rows from the top
        const uint8_t* p = &px[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    static std::vector<ScriptEvent> Script(const std::string& text) {
        std::string error;
        auto s = ParsePlayScript(text, error);
        EXPECT_TRUE(s) << error;
        return s ? *s : std::vector<ScriptEvent>{};
    }

    eng::ResourceStore store_{SP_SOURCE_DIR "/content"};
    int drawCalls_ = 0;
};

TEST_F(RenderSmoke, LevelAfterStartShowsTheBackgroundJarsAndCandiesOfManyColours) {
    HeadlessSession s(store_, 3);
    // Frame 330: the cannon has shot the jars in and the candies have dropped into them.
    auto px = Render(s, Script(R"([{"frame": 5, "key": "S"}])"), 330, "smoke-level.png");
    eng::World& world = s.World();
    eng::Camera* cam = eng::Camera::Main(world);
    ASSERT_NE(cam, nullptr);
    const eng::ColorRGBA bg = cam->backgroundColor;
    const Rgb background{bg.r, bg.g, bg.b};
    // The sky beside the board: the camera's colour, shaded into a gradient.
    for (float y : {300.0f, 480.0f, 800.0f})
        EXPECT_LT(At(px, {4, y}).Distance(background), 0.2f) << y;

    auto* root = world.FindFirstObjectOfType<InGameRootView>();
    ASSERT_NE(root, nullptr);
    std::vector<Rgb> kinds;
    int candies = 0;
    for (size_t j = 0; j < 12; ++j) {  // the full jars
        PieceContainerView* jar = root->ContainerView(j);
        ASSERT_NE(jar, nullptr);
        for (auto& slot : jar->PiecePutPositions) {
            eng::Vec3 p = cam->WorldToScreenPoint(slot->Position());
            Rgb c = At(px, {p.x, p.y});
            if (c.Distance(background) < 0.2f) continue;  // glass or a thin piece's edge
            ++candies;
            bool known = false;
            for (const Rgb& k : kinds) known = known || k.Distance(c) < 0.25f;
            if (!known) kinds.push_back(c);
        }
    }
    EXPECT_GE(candies, 30) << "most slots of the twelve full jars show a candy";
    EXPECT_GE(kinds.size(), 3u) << "candies of at least three distinct colours";
    EXPECT_LE(drawCalls_, 40) << "one draw call per mesh kind and material batch";
}

// The window's frame step: each Step ticks the World once and draws it into the window at the
// window's size; once the window is asked to close, Step says stop and ticks nothing.
TEST_F(RenderSmoke, AWindowStepTicksOnceDrawsAndStopsWhenTheWindowCloses) {
    HeadlessSession s(store_, 3);
    eng::World& world = s.World();
    eng::gles::Renderer renderer(store_);
    ASSERT_TRUE(renderer.Ok()) << renderer.Error();
    {
        eng::gles::WindowLoop loop(*window_, world, renderer);
        int w = 0, h = 0;
        window_->FramebufferSize(w, h);
        EXPECT_EQ(world.GetScreen().width, w);  // the window feeds the World its size
        EXPECT_EQ(world.GetScreen().height, h);
        s.Load("Ingame");
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(loop.Step());
            EXPECT_EQ(loop.Frames(), i);
            EXPECT_EQ(world.GetTime().frameCount, i);
        }
        EXPECT_GT(renderer.Stats().drawCalls, 1);  // the level, drawn by the loop's hook
        // At most the cap (a slow first frame hits it; the time is kept as a float).
        EXPECT_LE(world.GetTime().unscaledDeltaTime, eng::FrameClock::kMaxFrameSeconds + 1e-6);
        window_->SetShouldClose(true);
        EXPECT_FALSE(loop.Step());
        EXPECT_EQ(world.GetTime().frameCount, 3);
        window_->SetShouldClose(false);
    }
    s.Step();  // the loop is gone: the World ticks on its own and the renderer is not asked
    EXPECT_EQ(world.GetTime().frameCount, 4);
}

// The card of a level that did not load is drawn: a cream panel with a green Reload button
// over the dimmed background, and dark message text on the panel.
TEST_F(RenderSmoke, ALevelThatDoesNotLoadShowsTheErrorCard) {
    HeadlessSession s(store_, 3);
    eng::LogCapture quiet;
    s.Driver().SetScreenSize(kW, kH);
    ASSERT_FALSE(ShowingLoadErrors(s.World(), [&] { s.Load("NoSuchScene"); }));
    auto px = Render(s, {}, 2, "smoke-load-error.png", /*load=*/false);
    auto* reload = s.World().Service<eng::UiService>().FindButton("Reload");
    ASSERT_NE(reload, nullptr);
    Rgb button = At(px, eng::UiService::ScreenCenter(*reload).value() + eng::Vec2(-90, 0));
    EXPECT_LT(button.Distance({0.22f, 0.75f, 0.32f}), 0.08f);
    eng::Rect2D panel =
        s.World().ActiveScene().Find("Panel")->GetComponent<eng::UiRect>()->ScreenRect();
    Rgb cream = At(px, {panel.x + 20, panel.y + panel.height / 2});
    EXPECT_LT(cream.Distance({1, 0.97f, 0.9f}), 0.05f);
    // Some message glyph darkens the text block.
    eng::Rect2D text =
        s.World().ActiveScene().Find("Message")->GetComponent<eng::UiRect>()->ScreenRect();
    float darkest = 1;
    for (float y = text.y; y < text.y + text.height; y += 1)
        for (float x = text.x; x < text.x + text.width; x += 1) {
            Rgb p = At(px, {x, y});
            darkest = std::min(darkest, (p.r + p.g + p.b) / 3);
        }
    EXPECT_LT(darkest, 0.5f);
}

TEST_F(RenderSmoke, ScriptedClearShowsTheClearPopup) {
    std::ifstream in(SP_SOURCE_DIR "/docs/qa/two-jar-level.json");
    std::stringstream text;
    text << in.rdbuf();
    Deal deal(14);
    deal[0] = {1, 1, 1, 2};
    deal[1] = {2, 2, 2, 1};
    HeadlessSession s(store_, 3, deal);
    auto px = Render(s, Script(text.str()), 920, "smoke-popup.png");
    eng::SceneNode* popup = nullptr;
    for (auto& r : s.World().ActiveScene().Roots())
        if (!popup) popup = r->FindInSubtree("ClearPopup");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->ActiveInHierarchy()) << "the clear popup is up";
    eng::SceneNode* panel = popup->FindChild("Panel");
    ASSERT_NE(panel, nullptr);
    eng::Rect2D r = panel->GetComponent<eng::UiRect>()->ScreenRect();
    Rgb centre = At(px, r.Center());
    EXPECT_GT(centre.r, 0.85f);
    EXPECT_GT(centre.g, 0.82f);
    EXPECT_GT(centre.b, 0.72f) << "the cream panel is drawn at the popup's place";
    Rgb dimmed = At(px, {4, 80});
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 0.7f * 3) << "the board behind the popup is dimmed";
}

TEST_F(RenderSmoke, ManyNodesOfOneMeshKindAreOneDrawCallAndDebugLinesShow) {
    eng::World world;
    eng::headless::HeadlessDriver driver(world);
    driver.SetScreenSize(200, 200);
    world.RegisterSceneBuilder("Grid", [](eng::World& w, eng::Scene&) {
        eng::SceneNode* cam = w.CreateNode("Camera");
        cam->SetTag("MainCamera");
        cam->SetPosition({0, 0, -12});
        cam->AddComponent<eng::Camera>();
        const eng::ColorRGBA colours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        for (int i = 0; i < 300; ++i) {
            eng::SceneNode* n = w.CreateNode("Box");
            n->SetPosition(
                {static_cast<float>(i % 20) * 0.5f - 5, static_cast<float>(i / 20) * 0.5f - 4, 0});
            auto* mr = n->AddComponent<eng::MeshRenderer>();
            mr->size = {0.3f, 0.3f, 0.3f};
            mr->color = colours[i % 3];
        }
    });
    world.LoadSceneNow("Grid");
    driver.Step();
    eng::DebugDraw::Line({-20, 6, 0}, {20, 6, 0}, {1, 0, 1, 1}, 1, false);
    eng::gles::Renderer renderer(store_);
    eng::gles::RenderTarget target(200, 200);
    target.Bind();
    renderer.Render(world, 200, 200);
    const auto& stats = renderer.Stats();
    EXPECT_EQ(stats.meshBatches, 1);
#ifndef NDEBUG
    const int debugLines = 1;
#else
    const int debugLines = 0;
#endif
    EXPECT_EQ(stats.drawCalls, 2 + debugLines) << "background, all 300 boxes, debug lines";
    EXPECT_EQ(stats.instances, 300);
#ifndef NDEBUG
    auto px = target.ReadPixels();
    eng::Vec3 p = eng::Camera::Main(world)->WorldToScreenPoint({0, 6, 0});
    size_t at =
        (static_cast<size_t>(199 - static_cast<int>(p.y)) * 200 + static_cast<size_t>(p.x)) * 4;
    EXPECT_GT(px[at], 200);
    EXPECT_LT(px[at + 1], 60) << "the magenta debug line is drawn";
    EXPECT_GT(px[at + 2], 200);
#endif
}

TEST_F(RenderSmoke, UiSpritesComeFromTheStoreTheRightWayUp) {
    // A 2 x 2 sprite: red on top, blue below.
    auto dir = std::filesystem::path(SP_BINARY_DIR) / "gles-sprite-content";
    std::filesystem::create_directories(dir / "sprites");
    std::vector<uint8_t> rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    std::string error;
    ASSERT_TRUE(eng::gles::WritePng((dir / "sprites/flag.png").string(), 2, 2, rgba, error))
        << error;
    eng::ResourceStore store(dir);

    eng::World world;
    eng::headless::HeadlessDriver driver(world);
    driver.SetScreenSize(200, 200);
    world.RegisterSceneBuilder("Ui", [](eng::World& w, eng::Scene&) {
        eng::SceneNode* ui = w.CreateNode("UI");
        ui->AddComponent<eng::Canvas>();
        eng::SceneNode* flag = w.CreateNode("Flag", ui);
        flag->AddComponent<eng::UiRect>()->SetSizeDelta({100, 100});
        flag->AddComponent<eng::Image>()->sprite = "sprites/flag";
        eng::SceneNode* missing = w.CreateNode("Missing", ui);
        auto* r = missing->AddComponent<eng::UiRect>();
        r->SetSizeDelta({20, 20});
        r->SetAnchoredPosition({80, 80});
        auto* img = missing->AddComponent<eng::Image>();
        img->sprite = "sprites/none";  // falls back to its plain colour
        img->color = {0, 1, 0, 1};
    });
    world.LoadSceneNow("Ui");
    driver.Step();
    eng::gles::Renderer renderer(store);  // no font in this store: texts are skipped, not fatal
    eng::gles::RenderTarget target(200, 200);
    target.Bind();
    renderer.Render(world, 200, 200);
    auto px = target.ReadPixels();
    auto at = [&](int x, int yFromTop) {
        return &px[(static_cast<size_t>(yFromTop) * 200 + static_cast<size_t>(x)) * 4];
    };
    EXPECT_GT(at(100, 60)[0], 200);  // upper half of the sprite
    EXPECT_LT(at(100, 60)[2], 60);
    EXPECT_GT(at(100, 140)[2], 200);  // lower half
    EXPECT_LT(at(100, 140)[0], 60);
    EXPECT_GT(at(180, 20)[1], 200) << "a sprite that cannot load draws its colour";
}

TEST_F(RenderSmoke, ShaderMaterialWithNamedUniformsDrawsToATargetShownOnScreen) {
    eng::gles::ShaderMaterial m(R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform int uMode;
uniform float uLevels[4];
uniform vec4 uColors[2];
out vec4 fragColor;
void main() {
    vec4 c = vUv.x < 0.5 ? uColors[0] : uColors[1];
    fragColor = uMode == 1 ? vec4(c.rgb * uLevels[2], 1.0) : vec4(0.0, 0.0, 0.0, 1.0);
})");
    ASSERT_TRUE(m.Ok()) << m.Error();
    EXPECT_TRUE(m.SetInt("uMode", 1));
    EXPECT_TRUE(m.SetFloats("uLevels", {0.1f, 0.2f, 0.5f, 0.9f, 7.0f}));  // one too many: cut
    EXPECT_TRUE(m.SetVec4s("uColors", {{1, 0, 0, 1}, {0, 1, 0, 1}}));
    EXPECT_FALSE(m.SetInt("uMissing", 3));
    eng::gles::RenderTarget effect(32, 32);
    m.Draw(effect);
    auto px = effect.ReadPixels();
    auto pixel = [](const std::vector<uint8_t>& p, int w, int x, int yFromTop) {
        const uint8_t* q =
            &p[(static_cast<size_t>(yFromTop) * static_cast<size_t>(w) + static_cast<size_t>(x)) *
               4];
        return std::vector<int>{q[0], q[1], q[2]};
    };
    EXPECT_NEAR(pixel(px, 32, 4, 16)[0], 128, 2);
    EXPECT_EQ(pixel(px, 32, 4, 16)[1], 0);
    EXPECT_NEAR(pixel(px, 32, 28, 16)[1], 128, 2);

    // Shown in the lower-right quarter of a 64 x 64 screen.
    eng::gles::RenderTarget screen(64, 64);
    screen.Bind();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    eng::gles::TextureBlitter blit;
    blit.Draw(effect.Texture(), 32, 0, 32, 32, 64, 64);
    auto shown = screen.ReadPixels();
    EXPECT_NEAR(pixel(shown, 64, 36, 56)[0], 128, 2) << "the effect's left half";
    EXPECT_NEAR(pixel(shown, 64, 60, 56)[1], 128, 2) << "the effect's right half";
    EXPECT_EQ(pixel(shown, 64, 16, 16)[2], 255) << "outside the rectangle the screen stays";

    eng::gles::ShaderMaterial broken("not a shader");
    EXPECT_FALSE(broken.Ok());
    EXPECT_NE(broken.Error().find("fragment"), std::string::npos);
}

}  // namespace
