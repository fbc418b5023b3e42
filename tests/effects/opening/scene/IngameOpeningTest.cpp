// The shipped level's opening, through the headless session: the cannon shoots the jars in,
// sinking once between the two rows, then the candies drop in, and the board ends complete.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/InGameRootView.h"
#include "effects/opening/LaunchCannonEffectView.h"
#include "effects/opening/PutPiecesEffectView.h"
#include "platform/render/Camera.h"
#include "puzzle/InGamePresenter.h"
#include "session/HeadlessSession.h"

namespace {

// Loads the level and keeps each jar's position as it stood after the first frame, before the key
// press that the test sends. Those positions are the targets the jars must be back on when the
// opening is over.
class IngameOpening : public ::testing::Test {
protected:
    void SetUp() override {
        session_.Load("Ingame");
        session_.Step();
        root_ = World().FindFirstObjectOfType<InGameRootView>();
        ASSERT_NE(root_, nullptr);
        cannon_ = World().ActiveScene().Find("Cannon");
        ASSERT_NE(cannon_, nullptr);
        for (size_t i = 0; i < root_->Containers.size(); ++i)
            places_.push_back(Jar(i).Node().Position());
    }
    eng::World& World() { return session_.World(); }
    PieceContainerView& Jar(size_t i) { return *root_->ContainerView(i); }
    // Reads the scale with the parents' scales included, so a candy counts as hidden when it or a
    // node above it is scaled to zero.
    bool AnyPieceShows() {
        for (const auto& p : root_->Pieces)
            if (p->Node().LossyScale().x > 0) return true;
        return false;
    }

    // Members are built in the order they are declared, so the store has to stand above the
    // session that is constructed from it.
    eng::ResourceStore store_{SP_SOURCE_DIR "/content"};
    HeadlessSession session_{store_, 7};
    InGameRootView* root_ = nullptr;
    eng::SceneNode* cannon_ = nullptr;
    std::vector<eng::Vec3> places_;
};

}  // namespace

TEST_F(IngameOpening, TheCannonShootsTheJarsInSinkingOnceBetweenTheRowsThenTheCandiesDropIn) {
    auto* effect = World().FindFirstObjectOfType<LaunchCannonEffectView>();
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(World().FindFirstObjectOfType<Brisk::SortPuzzle::PutPiecesEffectView>(), nullptr);
    EXPECT_FALSE(AnyPieceShows()) << "the drop-in hides the candies when the level is set up";

    const float startHeight = cannon_->Position().y;
    session_.Driver().PressKey(eng::Key::S);
    // One entry per jar. The flag in left latches on the first frame the jar has a scale above
    // zero, so its height is written once and later cannon moves can't overwrite it.
    std::vector<float> heightAtDeparture(places_.size(), 0);
    std::vector<bool> left(places_.size(), false);
    float height = startHeight;
    for (int f = 0; f < 100; ++f) {  // the cannon's part: 14 aims, one sink, the tail
        const float aimedFrom = cannon_->Position().y;  // a jar leaves in the frame after its aim
        session_.Step();
        EXPECT_FALSE(AnyPieceShows()) << "frame " << f << ": no candy before the cannon is done";
        height = cannon_->Position().y;
        for (size_t i = 0; i < places_.size(); ++i)
            if (!left[i] && Jar(i).Node().LocalScale().x > 0)
                left[i] = true, heightAtDeparture[i] = aimedFrom;
    }
    EXPECT_EQ(std::count(left.begin(), left.end(), true), 14);
    // Compared exactly, because the cannon must not have moved at all yet. The front row gets a
    // float tolerance instead, as its height is the result of a movement.
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(heightAtDeparture[i], startHeight) << "back row, jar " << i + 1;
    // One sink, by the scene's _downSpaceSpan, before the first jar of the front row.
    for (size_t i = 7; i < 14; ++i)
        EXPECT_FLOAT_EQ(heightAtDeparture[i], startHeight - 2.0f) << "front row, jar " << i + 1;
    EXPECT_FLOAT_EQ(height, startHeight - 2.0f);

    // Both heights of the cannon are on screen, below the board.
    eng::Camera* camera = eng::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // Screen y grows upwards here: "below the board" means a smaller y than jar 8, the first one
    // of the front row.
    for (float y : {startHeight, height}) {
        eng::Vec3 p = camera->WorldToScreenPoint({cannon_->Position().x, y, cannon_->Position().z});
        EXPECT_GT(p.x, 0);
        EXPECT_LT(p.x, 640);
        EXPECT_GT(p.y, 0);
        EXPECT_LT(p.y, camera->WorldToScreenPoint(places_[7]).y);
    }

    // Gives the candies 360 more frames, so that the checks below see the finished board and not
    // one in motion.
    session_.Run(6 * 60);
    for (size_t i = 0; i < places_.size(); ++i) {
        SCOPED_TRACE("jar " + std::to_string(i + 1));
        EXPECT_LT(glm::distance(Jar(i).Node().Position(), places_[i]), 1e-4f);
        EXPECT_EQ(Jar(i).Node().LocalScale(), eng::Vec3(1));
        const auto& pieces = Jar(i).Model()->ContainPieces();
        for (size_t k = 0; k < pieces.size(); ++k) {
            auto& piece = static_cast<PieceView&>(*pieces[k]->View());
            // A candy without a parent has equal local and world values, so its position and scale
            // can be held directly against the jar's slots. The scale is taken from slot 0 for the
            // whole stack, while the position comes from the candy's own slot k.
            EXPECT_EQ(piece.Node().Parent(), nullptr);
            EXPECT_LT(
                glm::distance(piece.Node().Position(), Jar(i).PiecePutPositions[k]->Position()),
                1e-4f);
            EXPECT_LT(
                glm::distance(piece.Node().LossyScale(), Jar(i).PiecePutPositions[0]->LocalScale()),
                1e-5f);
        }
    }
}
