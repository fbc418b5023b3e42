/*
 * Turns a LevelLayout into a JSON scene document, builds a World from it and steps that World with
 * a headless driver. Load has to run before any accessor, since the world and driver are null
 * until then. Each Load replaces both, so references to jars, pieces or the board taken earlier
 * must not be used after it. Load also keeps a copy of the layout, and the final board check
 * compares the live scene with that copy and with the presenter's model.
 */
#pragma once
// Test fixture: a small level made from a scene document written here, with the real board,
// presenter, input manager, tuning component and the piece templates of content/, and the
// opening effects a test lists. Time is simulated frame by frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/BoardTypes.h"
#include "board/InGameRootView.h"
#include "effects/opening/LaunchCannonEffectView.h"
#include "effects/opening/OpeningEffectTypes.h"
#include "effects/opening/PutPiecesEffectView.h"
#include "framework/FrameworkTypes.h"
#include "platform/EngineTypes.h"
#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/serialize/SceneFiles.h"
#include "puzzle/InGameInputManager.h"
#include "puzzle/InGamePresenter.h"
#include "puzzle/PuzzleTypes.h"

namespace opening_test {

struct JarLayout {
    eng::Vec3 position{0, 0, 0};
    // Piece k is checked against slot k, so slots must be at least as large as pieces, with room
    // for pieces a test moves in.
    int pieces = 4;
    int slots = 4;
    /// Local scale of each slot node (1 when not given).
    std::vector<float> slotScales;
    /// The jar's own local scale.
    eng::Vec3 scale{1, 1, 1};
};

struct LevelLayout {
    std::vector<JarLayout> jars;
    /// Opening effects in list order: "cannon", "dropIn" or any registered type name.
    std::vector<std::string> effects;
    eng::Vec3 cannonAt{0, -1, -1};
    // When false, the effect's _cannon field is written as null, but the Cannon node is still in
    // the scene and Cannon() still finds it.
    bool cannonSet = true;
    // This span and the two times below reach the scene only through a cannon entry in effects;
    // other levels ignore them.
    float downSpaceSpan = 0;
    float launchSpanSeconds = 0.05f;
    float launchedContainerMoveSeconds = 0.05f;
    // Written to MaxPieceCount and independent of JarLayout::slots, so a level with taller jars
    // has to raise both.
    int capacity = 4;
};

// The environment variable wins over the path built in at compile time. SP_SOURCE_DIR must be a
// string literal, because it is joined to the next literal by the compiler.
inline std::string ContentDir() {
    const char* dir = std::getenv("SP_CONTENT_DIR");
    return dir ? dir : SP_SOURCE_DIR "/content";
}

/// Type id of piece k of jar j: two kinds in turn, so no jar starts clear.
inline int TypeIdOf(size_t jar, size_t k) {
    // Jar 0 gets 1, 2, 1, 2 from the bottom and jar 1 gets 2, 1, 2, 1.
    return static_cast<int>((jar + k) % 2) + 1;
}

inline nlohmann::json Vec(eng::Vec3 v) {
    // The JSON library reads a braced list as an object only if every element is a pair that
    // starts with a string, so three numbers become an array.
    return {v.x, v.y, v.z};
}

inline nlohmann::json LevelDocument(const LevelLayout& layout) {
    using nlohmann::json;
    // Explicit arrays matter for empty levels: a default json value is null and would stay null if
    // nothing were pushed.
    json jars = json::array(), containerRefs = json::array();
    for (size_t j = 0; j < layout.jars.size(); ++j) {
        const JarLayout& jar = layout.jars[j];
        std::string id = "jar" + std::to_string(j + 1);
        json slots = json::array(), slotRefs = json::array(), ids = json::array();
        for (int k = 0; k < jar.slots; ++k) {
            // Slots past the end of slotScales get 1, so {0.5} on a jar of four slots gives 0.5,
            // 1, 1, 1.
            float s = static_cast<size_t>(k) < jar.slotScales.size()
                          ? jar.slotScales[static_cast<size_t>(k)]
                          : 1.0f;
            std::string slotId = id + "_slot" + std::to_string(k);
            // Slots 0 to 3 sit at heights -0.9, -0.4, 0.1 and 0.6 in the jar, below the way point
            // at 1.5. Slot 5, at 1.6, is the first above it.
            slots.push_back(
                {{"name", "Slot" + std::to_string(k)},
                 {"id", slotId},
                 {"transform", {{"position", {0, -0.9 + 0.5 * k, 0}}, {"scale", {s, s, s}}}}});
            slotRefs.push_back({{"ref", slotId}});
        }
        for (int k = 0; k < jar.pieces; ++k) ids.push_back(TypeIdOf(j, static_cast<size_t>(k)));
        // The way point and the slots are children of the jar, so they move and scale with it. The
        // component names them by id, so these ids must match those given to the nodes.
        jars.push_back({{"name", "Jar" + std::to_string(j + 1)},
                        {"id", id},
                        {"transform", {{"position", Vec(jar.position)}, {"scale", Vec(jar.scale)}}},
                        {"components",
                         {{{"type", "PieceContainerView"},
                           {"fields",
                            {{"PieceMoveWayPoint", {{"ref", id + "_way"}}},
                             {"PiecePutPositions", slotRefs},
                             {"InitPieceIds", ids}}}}}},
                        {"children",
                         {{{"name", "WayPoint"},
                           {"id", id + "_way"},
                           {"transform", {{"position", {0, 1.5, 0}}}}},
                          {{"name", "Slots"}, {"children", slots}}}}});
        containerRefs.push_back({{"ref", id}});
    }
    json effectComponents = json::array(), effectRefs = json::array();
    for (size_t e = 0; e < layout.effects.size(); ++e) {
        // Any other name passes through unchanged, which lets a test list a subclass it registered
        // itself.
        std::string type = layout.effects[e] == "cannon"   ? "LaunchCannonEffectView"
                           : layout.effects[e] == "dropIn" ? "PutPiecesEffectView"
                                                           : layout.effects[e];
        std::string id = "effect" + std::to_string(e);
        json c = {{"type", type}, {"id", id}};
        // Only this exact type name gets fields; an effect listed under another registered name
        // keeps its own defaults.
        if (type == "LaunchCannonEffectView")
            c["fields"] = {{"_cannon", layout.cannonSet ? json{{"ref", "cannon"}} : json(nullptr)},
                           {"_downSpaceSpan", layout.downSpaceSpan},
                           {"_launchSpanSeconds", layout.launchSpanSeconds},
                           {"_launchedContainerMoveSeconds", layout.launchedContainerMoveSeconds}};
        effectComponents.push_back(c);
        effectRefs.push_back({{"ref", id}});
    }
    json boardComponents = json::array();
    boardComponents.push_back({{"type", "InGameRootView"},
                               {"id", "rootView"},
                               {"fields",
                                {{"_pieceViewOriginal", {{"template", "templates/PieceView"}}},
                                 {"_startEffectViews", effectRefs},
                                 {"Containers", containerRefs}}}});
    // The effects are components of the Board node, next to the root view, which refers to them in
    // layout order through effectRefs.
    for (auto& c : effectComponents) boardComponents.push_back(c);
    return {{"nodes",
             {{{"name", "GlobalInspector"},
               {"components",
                {{{"type", "GlobalInspector"},
                  {"fields",
                   {{"MaxPieceCount", layout.capacity},
                    {"PieceViewModels",
                     {{{"template", "templates/pieces/RedSphere"}},
                      {{"template", "templates/pieces/OrangeCube"}}}}}}}}}},
              {{"name", "InGameInputManager"}, {"components", {{{"type", "InGameInputManager"}}}}},
              {{"name", "InGamePresenter"},
               {"components",
                {{{"type", "InGamePresenter"},
                  {"fields", {{"_rootView", {{"ref", "rootView"}}}, {"_isRandomize", false}}}}}}},
              {{"name", "Cannon"},
               {"id", "cannon"},
               {"transform", {{"position", Vec(layout.cannonAt)}}}},
              {{"name", "Board"}, {"components", boardComponents}, {"children", jars}}}}};
}

class OpeningLevel : public ::testing::Test {
protected:
    // Members are built before this body runs, so store_ is ready here. The registry is global
    // while the fixture is made anew for each test, so these registrations repeat within one
    // process.
    OpeningLevel() {
        eng::ComponentRegistry& r = eng::ComponentRegistry::Global();
        eng::RegisterEngineComponents(r);
        RegisterFrameworkComponents(r);
        RegisterPuzzleComponents(r);
        RegisterBoardComponents(r);
        RegisterOpeningEffectComponents(r);
        eng::InstallTemplateDecoder(store_);
    }

    /// Builds the level and runs its first frame: the board is placed and the effects set up.
    /// Each call starts a World of its own (seed 1, time 0).
    void Load(const LevelLayout& layout, double fps = 60) {
        layout_ = layout;
        // The driver was built on the world, so it goes first. Both are gone before the new World
        // is made, so the fixture never holds two.
        driver_.reset();
        world_.reset();
        world_ = std::make_unique<eng::World>();
        driver_ = std::make_unique<eng::headless::HeadlessDriver>(*world_, fps);
        nlohmann::json doc = LevelDocument(layout);
        // The document is captured by value because the builder outlives this call: a reload in
        // the middle of a test builds the scene from it again.
        world_->RegisterSceneBuilder("Opening", [this, doc](eng::World& w, eng::Scene& scene) {
            for (auto& root : eng::BuildSceneDocument(w, doc, "Opening.json", store_))
                scene.AddRoot(root);
        });
        world_->LoadSceneNow("Opening");
        driver_->Step();
    }

    eng::headless::HeadlessDriver& Driver() { return *driver_; }
    eng::World& World() { return *world_; }
    // Looked up on every call, since a reload replaces the board; fetch it again after one.
    InGameRootView& Root() { return *world_->FindFirstObjectOfType<InGameRootView>(); }
    Brisk::SortPuzzle::InGamePresenter& Presenter() {
        return *world_->FindFirstObjectOfType<Brisk::SortPuzzle::InGamePresenter>();
    }
    PieceContainerView& Jar(size_t i) { return *Root().ContainerView(i); }
    eng::SceneNode& Cannon() { return *world_->ActiveScene().Find("Cannon"); }
    LaunchCannonEffectView* CannonView() {
        return world_->FindFirstObjectOfType<LaunchCannonEffectView>();
    }
    /// Piece k (from the bottom) of jar i as the level started.
    PieceView& StartPiece(size_t i, size_t k) {
        // Uses the starting pairs, not the model's current contents, so it still finds the same
        // piece after a move. A bad index throws.
        return static_cast<PieceView&>(*Root().InitPiecePairsCache().at(i).Pieces.at(k));
    }
    double Now() { return world_->GetTime().time; }

    /// A tap on jar i, the way the touch input reports it.
    void Tap(size_t i) {
        // Hands the jar's model straight to the input manager with no hit test, so a jar hidden at
        // scale 0 can be tapped too.
        Brisk::SortPuzzle::InGameInputManager::I()->TouchPieceContainer(Jar(i).Model());
    }

    /// Every jar at its place at full size, every piece at the top of the scene in the slot the
    /// model gives it with its jar's first slot scale, and a lifted piece over its source.
    void ExpectBoardAsTheModelSays() {
        // Call this only once all moves have ended, as a piece still moving fails the check.
        for (size_t i = 0; i < Root().Containers.size(); ++i) {
            SCOPED_TRACE("jar " + std::to_string(i + 1));
            PieceContainerView& jar = Jar(i);
            EXPECT_LT(glm::distance(jar.Node().Position(), layout_.jars[i].position), 1e-4f);
            // Expects a scale of 1 whatever the layout says, so levels that set JarLayout::scale
            // need their own check.
            EXPECT_EQ(jar.Node().LocalScale(), eng::Vec3(1, 1, 1));
            const auto& pieces = jar.Model()->ContainPieces();
            for (size_t k = 0; k < pieces.size(); ++k) {
                SCOPED_TRACE("slot " + std::to_string(k));
                auto* piece = static_cast<PieceView*>(pieces[k]->View().Get());
                EXPECT_FALSE(piece->IsMoving());
                EXPECT_EQ(piece->Node().Parent(), nullptr);
                EXPECT_LT(
                    glm::distance(piece->Node().Position(), jar.PiecePutPositions[k]->Position()),
                    1e-3f);
                // The expected scale comes from the jar that holds the piece now, not the one it
                // started in.
                EXPECT_LT(glm::distance(piece->Node().LossyScale(), ExpectedPieceScale(i)), 1e-4f);
            }
        }
        auto model = Presenter().Model();
        if (model->IsPicking()) {
            auto* piece = static_cast<PieceView*>(model->PickingPiece()->View().Get());
            auto* from = static_cast<PieceContainerView*>(model->FromContainer()->View().Get());
            EXPECT_EQ(piece->Node().Parent(), nullptr);
            EXPECT_LT(glm::distance(piece->Node().Position(), from->PieceMoveWayPoint->Position()),
                      1e-3f);
        }
    }
    /// The scale a piece in jar i rests at when the openings are over.
    eng::Vec3 ExpectedPieceScale(size_t i) const {
        // With slotScales {0.5, 2, 3, 4} every piece of the jar is expected at 0.5.
        const auto& scales = layout_.jars[i].slotScales;
        float s = scales.empty() ? 1.0f : scales[0];
        return {s, s, s};
    }

    // Declaration order matters: members are destroyed in reverse, so the driver goes before the
    // world, and the world before the store its scene builder reads.
    eng::ResourceStore store_{ContentDir()};
    std::unique_ptr<eng::World> world_;
    std::unique_ptr<eng::headless::HeadlessDriver> driver_;
    LevelLayout layout_;
};

}  // namespace opening_test
