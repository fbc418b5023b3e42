// QA's --leave-out through the real GLES renderer: the level played to where every part of
// the frame is on screen (jars closing, their confetti and coins flying), each part left out
// in turn from the same frame. Leaving a part out removes its instances and its draw calls,
// changes the picture, and keeps every other part as it was.
#include <gtest/gtest.h>

#include <set>

#include "harness/PlayScript.h"
#include "platform/backends/gles/GlesRenderer.h"
#include "platform/backends/gles/RenderTarget.h"
#include "platform/scene/World.h"
#include "session/HeadlessSession.h"
#include "tests/support/GlesSuite.h"

namespace {

constexpr int kW = 270, kH = 480;  // a quarter of the window's pixels: the same parts, faster

class LeaveOutParts : public testsupport::GlesSuite {
protected:
    eng::ResourceStore store_{SP_SOURCE_DIR "/content"};
};

TEST_F(LeaveOutParts, EachPartLeftOutLosesItsDrawsAndOnlyThem) {
    // Two jars that the script closes (frames 530 and 730): confetti and coins follow.
    Deal deal(14);  // the other twelve jars empty
    deal[0] = {1, 1, 1, 2};
    deal[1] = {2, 2, 2, 1};
    HeadlessSession s(store_, 1, deal);
    s.Driver().SetScreenSize(kW, kH);
    eng::gles::Renderer renderer(store_);
    ASSERT_TRUE(renderer.Ok()) << renderer.Error();
    eng::gles::RenderTarget target(kW, kH);
    ASSERT_TRUE(target.Valid());

    auto draw = [&](eng::RenderParts out, std::vector<uint8_t>& px) {
        renderer.LeaveOut(out);
        target.Bind();
        renderer.Render(s.World(), kW, kH);
        px = target.ReadPixels();
        return renderer.Stats();
    };
    const std::set<eng::RenderPart> inTheLevel = {
        eng::RenderPart::Backdrop, eng::RenderPart::Board,     eng::RenderPart::Glass,
        eng::RenderPart::Candies,  eng::RenderPart::Customers, eng::RenderPart::CoinsParticles,
        eng::RenderPart::Ui};
    std::set<eng::RenderPart> checked;
    eng::World& world = s.World();
    world.AddFrameHook(eng::frame_order::Renderer, [&] {
        renderer.Observe(world);
        const int64_t frame = world.GetTime().frameCount;
        if (frame < 330 || frame % 10 != 0 || checked.size() == inTheLevel.size()) return;
        std::vector<uint8_t> all, without;
        const eng::gles::RenderStats full = draw({}, all);
        for (size_t i = 0; i < eng::kRenderPartCount; ++i) {
            const auto part = static_cast<eng::RenderPart>(i);
            if (checked.count(part) || full.partInstances[i] == 0) continue;
            SCOPED_TRACE(std::string(eng::RenderPartName(part)) + " at frame " +
                         std::to_string(frame));
            eng::RenderParts out;
            out.Add(part);
            const eng::gles::RenderStats left = draw(out, without);
            EXPECT_GT(full.partDrawCalls[i], 0);
            EXPECT_EQ(left.partInstances[i], 0);
            EXPECT_EQ(left.partDrawCalls[i], 0);
            EXPECT_LE(left.drawCalls, full.drawCalls);
            for (size_t j = 0; j < eng::kRenderPartCount; ++j) {
                if (j != i) {
                    EXPECT_EQ(left.partInstances[j], full.partInstances[j]) << j;
                }
            }
            size_t changed = 0;
            for (size_t k = 0; k < all.size(); k += 4)
                changed += all[k] != without[k] || all[k + 1] != without[k + 1] ||
                           all[k + 2] != without[k + 2];
            // A coin just made is still at scale 0: a part counts as seen once the picture
            // without it differs.
            if (changed > 0) checked.insert(part);
        }
        renderer.LeaveOut({});
    });
    std::string error;
    auto script = ParsePlayScript(R"([{"frame": 5, "key": "S"}, {"frame": 310, "tap": 1},
        {"frame": 340, "tap": 3}, {"frame": 500, "tap": 2}, {"frame": 530, "tap": 1},
        {"frame": 700, "tap": 3}, {"frame": 730, "tap": 2}])",
                                  error);
    ASSERT_TRUE(script) << error;
    s.Load("Ingame");
    s.Play(*script, 900);
    for (eng::RenderPart part : inTheLevel)
        EXPECT_TRUE(checked.count(part))
            << eng::RenderPartName(part) << ": no frame changed without it";
}

TEST(RenderPartNames, EachNameReadsBackAsItsPartAndOthersAreRefused) {
    for (size_t i = 0; i < eng::kRenderPartCount; ++i) {
        const auto part = static_cast<eng::RenderPart>(i);
        EXPECT_EQ(eng::RenderPartNamed(eng::RenderPartName(part)), part);
    }
    for (const char* bad : {"", "Glass", "coins", "all"})
        EXPECT_FALSE(eng::RenderPartNamed(bad)) << bad;
}

}  // namespace
