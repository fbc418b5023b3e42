#include "app/HeadlessRun.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/PlayRecorder.h"
#include "app/PlayScript.h"
#include "app/SampleComponents.h"
#include "board/InGameRootView.h"
#include "effects/opening/OpeningEffectTypes.h"
#include "framework/FrameworkTypes.h"
#include "platform/EngineTypes.h"
#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/render/Camera.h"
#include "platform/serialize/SceneFiles.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiService.h"
#include "puzzle/GlobalInspector.h"
#include "puzzle/InGamePresenter.h"
#include "puzzle/PuzzleTypes.h"

namespace {

constexpr double kFramesPerSecond = 60;
constexpr int kTailFrames = 10 * 60;  // without --frames: 10 simulated seconds after the last event

class RunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RunError("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the containers' start ids in board order, before the presenter's start step.
void ApplyDeal(eng::World& world, const std::vector<std::vector<int>>& deal) {
    auto* root = world.FindFirstObjectOfType<InGameRootView>();
    auto* presenter = world.FindFirstObjectOfType<Brisk::SortPuzzle::InGamePresenter>();
    if (!root || !presenter) throw RunError("--deal: scene \"" + world.ActiveSceneName() + "\" has no board");
    if (deal.size() > root->Containers.size())
        throw RunError("--deal names " + std::to_string(deal.size()) + " containers but scene \"" +
                       world.ActiveSceneName() + "\" has " + std::to_string(root->Containers.size()));
    const auto& looks = Brisk::SortPuzzle::GlobalInspector::Values().PieceViewModels;
    for (size_t i = 0; i < deal.size(); ++i) {
        PieceContainerView* view = root->Containers[i].TryGet();
        if (!view) throw RunError("--deal: container " + std::to_string(i + 1) + " is missing in the scene");
        if (deal[i].size() > view->PiecePutPositions.size())
            throw RunError("--deal gives container " + std::to_string(i + 1) + " " + std::to_string(deal[i].size()) +
                           " pieces but it has " + std::to_string(view->PiecePutPositions.size()) +
                           " put positions");
        for (int id : deal[i])
            if (static_cast<size_t>(id) > looks.size())
                throw RunError("--deal: type id " + std::to_string(id) + " has no piece look (the scene has " +
                               std::to_string(looks.size()) + ")");
        view->InitPieceIds = deal[i];
    }
    presenter->SetRandomize(false);
}

// Turns one script event into injected input for the coming frame.
void Inject(eng::World& world, eng::headless::HeadlessDriver& driver, const ScriptEvent& e) {
    switch (e.kind) {
        case ScriptEvent::Kind::Key: driver.PressKey(e.key); break;
        case ScriptEvent::Kind::Touch: driver.Tap(e.point); break;
        case ScriptEvent::Kind::Tap: {
            auto* root = world.FindFirstObjectOfType<InGameRootView>();
            std::string where = "input event at frame " + std::to_string(e.frame) + ": ";
            if (!root || e.container > static_cast<int>(root->Containers.size()))
                throw RunError(where + "there is no container " + std::to_string(e.container));
            PieceContainerView* view = root->Containers[static_cast<size_t>(e.container - 1)].TryGet();
            eng::Camera* camera = eng::Camera::Main();
            if (!view || !camera) throw RunError(where + "container " + std::to_string(e.container) + " cannot be seen");
            eng::Vec3 p = camera->WorldToScreenPoint(view->Node().Position());
            driver.Tap({p.x, p.y});
            break;
        }
        case ScriptEvent::Kind::Button: {
            eng::Button* button = world.Service<eng::UiService>().FindButton(e.button);
            auto centre = button ? eng::UiService::ScreenCenter(*button) : std::nullopt;
            if (!centre)
                throw RunError("input event at frame " + std::to_string(e.frame) + ": no active button named \"" +
                               e.button + "\"");
            driver.Tap(*centre);
            break;
        }
    }
}

}  // namespace

void RegisterGameComponents() {
    auto& r = eng::ComponentRegistry::Global();
    eng::RegisterEngineComponents(r);
    RegisterFrameworkComponents(r);
    RegisterPuzzleComponents(r);
    RegisterOpeningEffectComponents(r);
    RegisterSampleComponents(r);
}

int RunHeadless(const CommandLine& cl) {
    try {
        std::optional<std::vector<std::vector<int>>> deal;
        std::string error;
        if (cl.deal && !(deal = ParseDeal(*cl.deal, error))) throw RunError(error);
        std::vector<ScriptEvent> script;
        if (!cl.inputFile.empty()) {
            auto parsed = ParsePlayScript(ReadFile(cl.inputFile), error);
            if (!parsed) throw RunError(cl.inputFile + ": " + error);
            script = std::move(*parsed);
        }

        eng::ResourceStore& store = eng::ResourceStore::Default();
        if (!cl.contentDir.empty()) store.SetRoot(cl.contentDir);
        RegisterGameComponents();

        eng::World world;
        eng::headless::HeadlessDriver driver(world, kFramesPerSecond);
        driver.SetScreenSize(640, 1136);
        if (cl.seed) driver.SetSeed(*cl.seed);
        eng::InstallSceneFiles(world, store);
        PlayRecorder recorder(world);
        // The deal applies to every load of the scene in this run, so R replays the same board.
        if (deal) world.AddSceneLoadedListener([&](eng::Scene&) { ApplyDeal(world, *deal); });
        world.LoadSceneNow(cl.scene);

        int frames = cl.frames ? *cl.frames : (script.empty() ? 0 : script.back().frame) + kTailFrames;
        size_t next = 0;
        for (int frame = 1; frame <= frames; ++frame) {
            for (; next < script.size() && script[next].frame == frame; ++next) Inject(world, driver, script[next]);
            driver.Step();
        }

        nlohmann::json report = recorder.Report();
        if (!cl.reportFile.empty()) {
            std::ofstream out(cl.reportFile, std::ios::binary | std::ios::trunc);
            if (!out) throw RunError("cannot write " + cl.reportFile);
            out << report.dump(2) << "\n";
            if (!out.flush()) throw RunError("cannot write " + cl.reportFile);
        }
        std::printf("ran %d frames of scene %s (%zu events)\n", frames, cl.scene.c_str(), recorder.Events().size());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sortpuzzle: %s\n", e.what());
        return 1;
    }
}
