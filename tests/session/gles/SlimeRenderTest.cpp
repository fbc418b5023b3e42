// The Slime scene drawn by the real GLES backend (Mesa's software GL under a private Xvfb):
// the metaball shader builds, its target is shown over the screen, each slime shows in its
// colour where its core is, and a target sized to zero shows nothing. Skipped only when Xvfb
// cannot start. The pictures are left in the build folder for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/backends/gles/GlesRenderer.h"
#include "platform/backends/gles/GlesWindow.h"
#include "platform/backends/gles/RenderTarget.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTarget.h"
#include "promo_tools/SlimeObject.h"
#include "session/HeadlessSession.h"
#include "tests/support/GlesSuite.h"

namespace {

constexpr int kW = 270, kH = 480;

class SlimeRender : public testsupport::GlesSuite {
protected:
    /// Loads the Slime scene, runs `frames` and draws the last one.
    std::vector<uint8_t> Draw(HeadlessSession& s, int frames, const char* png,
                              bool emptyTarget = false) {
        s.Driver().SetScreenSize(kW, kH);
        s.Load("Slime");
        s.Run(frames);
        if (emptyTarget) s.World().FindFirstObjectOfType<eng::RenderTarget>()->width = 0;
        eng::gles::Renderer renderer(store_);
        EXPECT_TRUE(renderer.Ok()) << renderer.Error();
        eng::gles::RenderTarget target(kW, kH);
        target.Bind();
        renderer.Render(s.World(), kW, kH);
        auto px = target.ReadPixels();
        std::string error;
        eng::gles::WritePng(std::string(SP_BINARY_DIR "/") + png, kW, kH, px, error);
        return px;
    }
    static eng::Vec3 At(const std::vector<uint8_t>& px, eng::Vec3 screen) {
        int x = std::clamp(static_cast<int>(screen.x), 0, kW - 1);
        int y = std::clamp(kH - 1 - static_cast<int>(screen.y), 0, kH - 1);
        const uint8_t* p = &px[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }

    /// 0 for red, 1 for green, 2 for blue.
    static int Strongest(eng::Vec3 c) { return c.x >= c.y && c.x >= c.z ? 0 : c.y >= c.z ? 1 : 2; }

    eng::ResourceStore store_{SP_SOURCE_DIR "/content"};
};

TEST_F(SlimeRender, EachSlimeShowsInItsColourOverTheBackdrop) {
    HeadlessSession s(store_, 1);
    auto px = Draw(s, 90, "slime-render.png");
    eng::Camera* camera = eng::Camera::Main(s.World());
    ASSERT_NE(camera, nullptr);
    auto slimes = s.World().FindObjectsOfType<SlimeObject>();
    ASSERT_FALSE(slimes.empty());
    for (SlimeObject* slime : slimes) {
        eng::Vec3 core = camera->WorldToScreenPoint(slime->Circles()[0]->Node().Position());
        eng::Vec3 seen = At(px, core);
        eng::ColorRGBA c = slime->Color();
        eng::Vec3 want(c.r, c.g, c.b);
        // The strongest channel of the slime's colour is the strongest there too.
        EXPECT_EQ(Strongest(seen), Strongest(want))
            << slime->Node().Name() << " at its core: " << seen.x << " " << seen.y << " " << seen.z;
        EXPECT_LT(glm::distance(seen, want), 0.45f) << slime->Node().Name();
    }
    eng::Vec3 sky = At(px, {kW / 2.0f, kH - 5.0f, 0});
    EXPECT_GT(std::min({sky.x, sky.y, sky.z}), 0.8f) << "the light backdrop above the slimes";
}

TEST_F(SlimeRender, ATargetSizedToZeroShowsNothing) {
    HeadlessSession s(store_, 1);
    auto px = Draw(s, 30, "slime-render-empty.png", /*emptyTarget=*/true);
    eng::Camera* camera = eng::Camera::Main(s.World());
    SlimeObject* slime = s.World().FindObjectsOfType<SlimeObject>().front();
    eng::Vec3 core = camera->WorldToScreenPoint(slime->Circles()[0]->Node().Position());
    eng::Vec3 seen = At(px, core);
    eng::ColorRGBA c = slime->Color();
    EXPECT_GT(glm::distance(seen, eng::Vec3(c.r, c.g, c.b)), 0.3f)
        << "no slime drawn where the empty target would have shown it";
}

}  // namespace
