// The shipped level scene "Ingame", loaded from content/ with every real component type:
// the board it deals, the jars a touch can reach, the piece looks and the popups.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "adflow/AdFlowTypes.h"
#include "board/BoardTypes.h"
#include "board/InGameRootView.h"
#include "customers/CustomerTypes.h"
#include "effects/opening/OpeningEffectTypes.h"
#include "feedback/FeedbackTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/GlobalPlayerPrefKey.h"
#include "framework/ZKPopupManager.h"
#include "levelflow/LevelFlowTypes.h"
#include "platform/EngineTypes.h"
#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/serialize/SceneFiles.h"
#include "platform/storage/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiService.h"
#include "puzzle/GlobalInspector.h"
#include "puzzle/InGameInputManager.h"
#include "puzzle/InGamePresenter.h"
#include "puzzle/PuzzleTypes.h"
#include "session/KeyButton.h"

using namespace eng;
using Brisk::SortPuzzle::GlobalInspector;
using Brisk::SortPuzzle::InGamePresenter;

namespace {

// Builds the level in a headless world and checks it from outside. For each test the fixture
// stores a stage number, registers the component types, loads the scene, steps one frame and keeps
// the presenter and root view it finds. Layout tests read jars, slots, camera and light directly.
// Input tests project a jar to the screen, tap there through the driver and read the result from
// the presenter's model. The preferences, the component registry and the popup manager are reached
// through global accessors, so the order of work in SetUp matters.
constexpr int kScreenW = 640, kScreenH = 1136;
constexpr float kTouchReach = Brisk::SortPuzzle::InGameInputManager::kTouchRayLength;

// The environment variable wins whenever it is set, even to an empty string, because only a null
// result selects the fallback. The fallback is joined at compile time, so SP_SOURCE_DIR has to be
// a string literal.
std::string ContentDir() {
    const char* dir = std::getenv("SP_CONTENT_DIR");
    return dir ? dir : SP_SOURCE_DIR "/content";
}

/// The level as the app runs it: real content, portrait design screen, one frame stepped so
/// every component has started and the board is dealt and placed. It plays the full board of
/// the ramp's last entry (stage 15): twelve kinds in fourteen jars.
class IngameScene : public ::testing::Test {
protected:
    static constexpr int kFullBoardStage = 15;

    void SetUp() override {
        // Written before the scene loads, because the board is already dealt by the time SetUp
        // returns.
        PrefsStore::Default().SetInt(GlobalPlayerPrefKey::CurrentStageNum, kFullBoardStage);
        // The registry is global while SetUp runs once per test, so these registrations are
        // repeated on the same object within one run.
        ComponentRegistry& r = ComponentRegistry::Global();
        RegisterEngineComponents(r);
        RegisterFrameworkComponents(r);
        RegisterPuzzleComponents(r);
        RegisterBoardComponents(r);
        RegisterOpeningEffectComponents(r);
        RegisterCustomerComponents(r);
        RegisterLevelFlowComponents(r);
        RegisterAdFlowComponents(r);
        RegisterFeedbackComponents(r);
        RegisterKeyButton(r);  // the level's Start and Restart buttons
        InstallSceneFiles(world_, store_);
        driver_.SetScreenSize(kScreenW, kScreenH);
        // Fixed before the load so the deal is repeatable. The tap test depends on it: with
        // another seed the first jar might not be mixed.
        driver_.SetSeed(7);
        world_.LoadSceneNow("Ingame");
        driver_.Step();
        presenter_ = world_.FindFirstObjectOfType<InGamePresenter>();
        rootView_ = world_.FindFirstObjectOfType<InGameRootView>();
        // A fatal assertion in SetUp makes googletest skip the test body, so the tests can use
        // these pointers without checking them again.
        ASSERT_NE(presenter_, nullptr);
        ASSERT_NE(rootView_, nullptr);
        ASSERT_NE(presenter_->Model(), nullptr);
    }

    void TearDown() override {
        // The store outlives the fixture, so the stage is removed here; otherwise a later test
        // using the same store would start at stage 15.
        PrefsStore::Default().DeleteKey(GlobalPlayerPrefKey::CurrentStageNum);
    }

    // The index counts from zero, while node names and traces count from one: Jar(0) is "Jar1".
    // The view pointer is dereferenced unchecked, so keep the index below Containers.size().
    PieceContainerView& Jar(size_t i) { return *rootView_->ContainerView(i); }
    // The x and y are the pixel to tap, and z tells whether the point lies in front of the camera.
    // The camera is looked up on each call, so this also works after the level has been reloaded.
    Vec3 ScreenPointOf(const SceneNode& node) {
        return Camera::Main()->WorldToScreenPoint(node.Position());
    }

    // Declaration order matters: the driver is built on world_, so it must come after it.
    // Destruction runs in reverse, which keeps the store alive until the world is gone.
    ResourceStore store_{ContentDir()};
    World world_;
    headless::HeadlessDriver driver_{world_};
    // Both point into the scene that SetUp loaded and own nothing. A test that reloads the level
    // has to look them up again.
    InGamePresenter* presenter_ = nullptr;
    InGameRootView* rootView_ = nullptr;
};

TEST_F(IngameScene, DealsFourteenJarsInBoardOrderWithEveryKindFourTimes) {
    ASSERT_EQ(rootView_->Containers.size(), 14u);
    std::map<int, int> dealt;
    int full = 0, empty = 0;
    for (size_t i = 0; i < 14; ++i) {
        PieceContainerView& jar = Jar(i);
        EXPECT_EQ(jar.Node().Name(), "Jar" + std::to_string(i + 1)) << "board order";
        const auto& ids = jar.InitPieceIds;
        if (ids.size() == 4) ++full;
        if (ids.empty()) ++empty;
        for (int id : ids) ++dealt[id];
        ASSERT_NE(jar.Model(), nullptr);
        EXPECT_EQ(jar.Model()->ContainPieces().size(), ids.size());
    }
    // A jar holding one to three pieces adds to neither counter, so 12 full and 2 empty out of 14
    // also proves that no jar is partly filled.
    EXPECT_EQ(full, 12);
    EXPECT_EQ(empty, 2);
    // Twelve distinct keys, each between 1 and 12, mean that every id in that range occurs. At
    // four pieces each that is 48, the same as twelve full jars.
    ASSERT_EQ(dealt.size(), 12u);
    for (const auto& [id, count] : dealt) {
        EXPECT_GE(id, 1);
        EXPECT_LE(id, 12);
        EXPECT_EQ(count, 4) << "id " << id;
    }
    EXPECT_EQ(presenter_->Model()->PieceContainers().size(), 14u);
}

TEST_F(IngameScene, EveryJarHasFourSlotsAWayPointAboveThemACorkAndConfetti) {
    for (size_t i = 0; i < rootView_->Containers.size(); ++i) {
        SCOPED_TRACE("jar " + std::to_string(i + 1));
        PieceContainerView& jar = Jar(i);
        ASSERT_EQ(jar.PiecePutPositions.size(), 4u);
        // Starts far below any slot so the first comparison passes. After the loop it holds the
        // height of the top slot, which the way point check then uses.
        float below = -1e9f;
        for (const auto& slot : jar.PiecePutPositions) {
            ASSERT_TRUE(slot);
            EXPECT_GT(slot->Position().y, below) << "slots go bottom to top";
            below = slot->Position().y;
            EXPECT_NEAR(slot->Position().x, jar.Node().Position().x, 1e-4f);
        }
        ASSERT_TRUE(jar.PieceMoveWayPoint);
        EXPECT_GT(jar.PieceMoveWayPoint->Position().y, below + 0.5f)
            << "way point clears the top piece";
        ASSERT_TRUE(jar.Cork());
        EXPECT_FALSE(jar.Cork()->ActiveSelf()) << "set-up hides the cork";
        EXPECT_NE(jar.Cork()->GetComponent<MeshRenderer>(), nullptr);
        ASSERT_TRUE(jar.Confetti());
        EXPECT_EQ(jar.Confetti()->PlayCount(), 0);
        EXPECT_EQ(jar.Node().Tag(), "PuzzleTouchTarget");
    }
}

TEST_F(IngameScene, FortyEightPiecesWithTheirLooksStandInTheirSlots) {
    ASSERT_EQ(rootView_->Pieces.size(), 48u);
    for (const auto& piece : rootView_->Pieces) {
        ASSERT_TRUE(piece);
        EXPECT_NE(piece->LookNode(), nullptr);
    }
    // Piece k of a pair must stand at slot k of its jar, and slots run bottom to top, so the order
    // of the list is the stacking order. The static_cast is unchecked and relies on each cached
    // container being a PieceContainerView.
    for (const InitPiecePair& pair : rootView_->InitPiecePairsCache())
        for (size_t k = 0; k < pair.Pieces.size(); ++k) {
            Vec3 d =
                pair.Pieces[k]->Node().Position() -
                static_cast<PieceContainerView&>(*pair.Container).PiecePutPositions[k]->Position();
            EXPECT_LT(glm::length(d), 1e-4f);
        }
}

TEST_F(IngameScene, EveryJarIsOnScreenAndItsOwnNodeTakesTheTouchRay) {
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    for (size_t i = 0; i < rootView_->Containers.size(); ++i) {
        SCOPED_TRACE("jar " + std::to_string(i + 1));
        PieceContainerView& jar = Jar(i);
        Vec3 p = ScreenPointOf(jar.Node());
        EXPECT_GT(p.z, 0) << "in front of the camera";
        EXPECT_GT(p.x, 0);
        EXPECT_LT(p.x, kScreenW);
        EXPECT_GT(p.y, 0);
        EXPECT_LT(p.y, kScreenH);
        // Sends the projected point back as a ray, limited to the input manager's own reach. A jar
        // that is too far away gives no hit, and a collider on a child or a neighbouring jar gives
        // a different node; both fail.
        auto hit = Physics::Raycast(camera->ScreenPointToRay(p), kTouchReach);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->node.TryGet(), &jar.Node());
    }
}

// A drop flies in a straight line from way point to way point: on this board that line must
// never cut through a jar (the bodies are a little larger than the glass).
TEST_F(IngameScene, FlightsBetweenWayPointsClearEveryJar) {
    for (size_t a = 0; a < rootView_->Containers.size(); ++a)
        for (size_t b = 0; b < rootView_->Containers.size(); ++b) {
            // Besides being no flight, a jar paired with itself would have length zero and break
            // the division below. The other 14 x 13 = 182 ordered pairs are tried, so each line is
            // tested in both directions.
            if (a == b) continue;
            Vec3 from = Jar(a).PieceMoveWayPoint->Position(),
                 to = Jar(b).PieceMoveWayPoint->Position();
            float length = glm::length(to - from);
            // Dividing by the length gives a unit direction, and the same length caps the ray, so
            // a jar standing beyond the target way point does not count.
            auto hit = Physics::Raycast(Ray{from, (to - from) / length}, length);
            EXPECT_FALSE(hit.has_value()) << "jar " << a + 1 << " -> jar " << b + 1 << " hits "
                                          << (hit ? hit->node->Name() : "");
        }
}

TEST_F(IngameScene, ATapOnTheFirstJarLiftsItsTopPiece) {
    auto first = Jar(0).Model();
    ASSERT_FALSE(first->IsClear()) << "seed 7 deals a mixed first jar";
    // Read before the tap, because lifting takes the piece out of the jar: its four pieces become
    // three and the fourth is the one being picked.
    auto top = first->ContainPieces().back();
    Vec3 p = ScreenPointOf(Jar(0).Node());
    driver_.Tap({p.x, p.y});
    driver_.Step();
    ASSERT_TRUE(presenter_->Model()->IsPicking());
    EXPECT_EQ(presenter_->Model()->PickingPiece(), top);
    EXPECT_EQ(presenter_->Model()->FromContainer(), first);
    EXPECT_EQ(first->ContainPieces().size(), 3u);
}

TEST_F(IngameScene, PopupsWaitHiddenAndTheNextButtonIsThere) {
    ZKPopupManager* popups = ZKPopupManager::I();
    ASSERT_NE(popups, nullptr);
    EXPECT_FALSE(popups->IsDontDestroy) << "the popups belong to this level's UI";
    ASSERT_TRUE(popups->GetClearPopup());
    ASSERT_TRUE(popups->GetGameOverPopup());
    EXPECT_FALSE(popups->GetClearPopup()->Node().ActiveSelf());
    EXPECT_FALSE(popups->GetGameOverPopup()->Node().ActiveSelf());
    // The clear popup is inactive here, so this search has to find nodes under hidden parents too.
    // Comparing it with the popup's own subtree search shows that the button belongs to that
    // popup.
    SceneNode* next = world_.ActiveScene().Find("Next");
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->GetComponent<Button>(), nullptr);
    EXPECT_EQ(popups->GetClearPopup()->Node().FindInSubtree("Next"), next);
    SceneNode* retry = world_.ActiveScene().Find("Retry");
    ASSERT_NE(retry, nullptr);
    EXPECT_NE(retry->GetComponent<Button>(), nullptr);
}

// The clear popup's button goes through the real UI path: it must be on top, clickable and
// reload a fresh level whose jars take taps again through the surviving input manager.
TEST_F(IngameScene, NextButtonReloadsAFreshLevelThatTakesTaps) {
    ZKPopupManager::I()->ShowClearPopup();
    driver_.Step();
    Button* next = world_.Service<UiService>().FindButton("Next");
    ASSERT_NE(next, nullptr);
    Vec2 at = UiService::ScreenCenter(*next).value();
    EXPECT_EQ(world_.Service<UiService>().ButtonAt(at), next) << "nothing covers the button";
    // Press and release are fed in separate steps at the same point. The reload this sets off must
    // be complete when Run returns, since the new objects are looked up right after it.
    driver_.SetMouse(true, at);
    driver_.Step();
    driver_.SetMouse(false, at);
    driver_.Run(3);

    // Looked up afresh because the members still refer to the replaced scene. From here presenter_
    // is only compared, never dereferenced.
    auto* presenter = world_.FindFirstObjectOfType<InGamePresenter>();
    auto* rootView = world_.FindFirstObjectOfType<InGameRootView>();
    ASSERT_NE(presenter, nullptr);
    EXPECT_NE(presenter, presenter_) << "the scene was loaded anew";
    ASSERT_NE(rootView, nullptr);
    EXPECT_EQ(rootView->Pieces.size(), 48u);
    EXPECT_FALSE(ZKPopupManager::I()->GetClearPopup()->Node().ActiveSelf());
    // Exactly one of each: a reload that lost the object would give zero, and one that left an old
    // copy beside a new one would give two.
    EXPECT_EQ(world_.FindObjectsOfType<GlobalInspector>().size(), 1u);
    EXPECT_EQ(world_.FindObjectsOfType<Brisk::SortPuzzle::InGameInputManager>().size(), 1u);
    EXPECT_EQ(world_.FindObjectsOfType<ZKPopupManager>().size(), 1u);

    // This is the second jar. The seed is not set again before this deal, so the jar being mixed
    // is asserted first instead of taken for granted.
    PieceContainerView& jar = *rootView->ContainerView(1);
    ASSERT_FALSE(jar.Model()->IsClear());
    Vec3 p = ScreenPointOf(jar.Node());
    driver_.Tap({p.x, p.y});
    driver_.Step();
    ASSERT_TRUE(presenter->Model()->IsPicking());
    EXPECT_EQ(presenter->Model()->FromContainer(), jar.Model());
}

TEST_F(IngameScene, CameraAndLightAreSetForTheBoard) {
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    Vec3 forward = camera->Node().Forward();
    // For a unit vector, 0.9 allows a tilt of about 26 degrees away from +Z. The next check then
    // rules out a level or upward view.
    EXPECT_GT(forward.z, 0.9f) << "looks along +Z";
    EXPECT_LT(forward.y, 0) << "a little down at the board";
    auto lights = world_.FindObjectsOfType<Light>();
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_TRUE(Light::IsKnownType(lights[0]->type));
    EXPECT_LT(lights[0]->Direction().y, 0) << "shines down onto the shelves";
}

// Colour-blind players tell the kinds apart by shape, everyone else also by colour: no two
// looks may share either. Every look fits inside the glass.
TEST_F(IngameScene, TwelveLooksDifferInShapeAndInColour) {
    const auto& looks = GlobalInspector::Values().PieceViewModels;
    ASSERT_EQ(looks.size(), 12u);
    std::set<std::string> shapes;
    std::vector<ColorRGBA> colors;
    for (size_t i = 0; i < looks.size(); ++i) {
        SCOPED_TRACE("look " + std::to_string(i + 1));
        ASSERT_NE(looks[i], nullptr);
        // The built node lives for one pass of the loop, and the raw pointers in meshes and stack
        // are valid only that long. What is compared across looks, the shape text and the colour,
        // is copied out.
        auto node = looks[i]->Build(world_);
        std::string shape;
        std::vector<MeshRenderer*> meshes;
        // Walks the look depth first without recursion. The visiting order is fixed by the tree,
        // so two looks built alike produce the same text.
        std::vector<SceneNode*> stack{node.get()};
        while (!stack.empty()) {
            SceneNode* n = stack.back();
            stack.pop_back();
            for (auto* m : n->GetComponents<MeshRenderer>()) {
                meshes.push_back(m);
                Vec3 e = n->LocalEulerAngles();
                char buf[160];
                // Describes each mesh by name, size, rotation and height. Colour is left out on
                // purpose, so looks that differ only in colour count as a repeated shape. Rounding
                // hides tiny differences: widths 0.501 and 0.504 both print as 0.50.
                std::snprintf(buf, sizeof buf, "%s %.2f %.2f %.2f r%.0f %.0f %.0f y%.2f;",
                              m->mesh.c_str(), m->size.x, m->size.y, m->size.z, e.x, e.y, e.z,
                              n->LocalPosition().y);
                shape += buf;
            }
            for (auto& c : n->Children()) stack.push_back(c.get());
        }
        ASSERT_FALSE(meshes.empty());
        for (auto* m : meshes) {
            EXPECT_TRUE(MeshRenderer::IsKnownMesh(m->mesh)) << m->mesh;
            // Only width and depth are limited; height is not checked here.
            EXPECT_LE(std::max(m->size.x, m->size.z), 0.52f) << "fits the glass";
            EXPECT_FALSE(m->transparent);
            EXPECT_EQ(m->color, meshes[0]->color) << "one colour per look";
        }
        EXPECT_TRUE(shapes.insert(shape).second) << "shape repeats: " << shape;
        const ColorRGBA& c = meshes[0]->color;
        // Each look is compared with the earlier ones, which covers all 66 pairs of twelve. The
        // distance is taken over red, green and blue: a change of 0.2 in one channel is too close,
        // while 0.2 in two channels gives about 0.28 and passes.
        for (const ColorRGBA& o : colors)
            EXPECT_GT(glm::length(Vec3(o.r - c.r, o.g - c.g, o.b - c.b)), 0.25f)
                << "colours too close";
        colors.push_back(meshes[0]->color);
    }
}

}  // namespace
