// A landscape window (a desktop) keeps the game's portrait play area: a centred column of the
// window's height is the World's Screen, the backdrop fills the sides, the pointer lands in
// the column, and the report's points are window pixels. Under a private Xvfb; skipped only
// when Xvfb cannot start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "harness/RecordedSession.h"
#include "platform/backends/gles/GlesRenderer.h"
#include "platform/backends/gles/GlesWindow.h"
#include "platform/backends/gles/RenderTarget.h"
#include "platform/backends/gles/WindowLoop.h"
#include "platform/scene/World.h"
#include "session/HeadlessSession.h"
#include "tests/support/XvfbServer.h"

namespace {

constexpr int kW = 1280, kH = 720;

TEST(WideWindow, KeepsACentredPortraitPlayAreaWithTheBackdropAtItsSides) {
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
    testsupport::XvfbServer xvfb;
    if (!xvfb.Running()) GTEST_SKIP() << "Xvfb cannot start here: " << xvfb.Error();
    std::string error;
    eng::gles::GlesWindow::Options o;
    o.width = kW;
    o.height = kH;
    o.visible = false;
    o.maxAspect = HeadlessSession::kDesignWidth / HeadlessSession::kDesignHeight;
    o.softwareSamples = 0;
    auto window = eng::gles::GlesWindow::Open(o, error);
    ASSERT_NE(window, nullptr) << error;
    int fw = 0, fh = 0;
    window->FramebufferSize(fw, fh);
    ASSERT_EQ(fw, kW) << "the virtual display gives the window its size";
    ASSERT_EQ(fh, kH);
    const eng::PixelRect area = window->PlayArea();
    EXPECT_EQ(area, (eng::PixelRect{437, 0, 406, 720}));

    eng::ResourceStore store(SP_SOURCE_DIR "/content");
    RecordedSession s(store, 3);
    eng::gles::Renderer renderer(store);
    ASSERT_TRUE(renderer.Ok()) << renderer.Error();
    eng::gles::WindowLoop loop(*window, s.World(), renderer);
    const eng::Screen& screen = s.World().GetScreen();
    EXPECT_EQ(screen.width, 406);
    EXPECT_EQ(screen.height, 720);
    EXPECT_FLOAT_EQ(screen.placement.left, 437);
    EXPECT_FLOAT_EQ(screen.placement.top, 0);
    // The window's centre is the play area's centre; its left edge lies off the screen.
    eng::Vec2 centre = window->ScreenPoint(kW / 2.0, kH / 2.0);
    EXPECT_NEAR(centre.x, 203, 1);
    EXPECT_NEAR(centre.y, 360, 1);
    EXPECT_LT(window->ScreenPoint(10, 10).x, 0);

    s.Load("Ingame");
    ASSERT_TRUE(loop.Step());
    const nlohmann::json report = s.Recorder().Report();
    for (const auto& c : report["containers"]) {
        float x = c["screen"][0].get<float>();
        EXPECT_GT(x, 437);
        EXPECT_LT(x, 437 + 406) << "every jar is in the column, in window pixels";
    }

    // Drawn as the window draws it: the sides are the warm backdrop, not an empty clear.
    eng::gles::RenderTarget target(kW, kH);
    ASSERT_TRUE(target.Valid());
    target.Bind();
    renderer.Render(s.World(), kW, kH, area);
    std::vector<uint8_t> px = target.ReadPixels();
    for (int x : {5, kW - 5}) {
        const uint8_t* p = &px[(static_cast<size_t>(kH / 2) * kW + static_cast<size_t>(x)) * 4];
        EXPECT_GT(p[0], 200) << "x " << x;
        EXPECT_GT(p[1], 150) << "x " << x;
        EXPECT_GT(p[2], 120) << "x " << x;
    }
}

}  // namespace
