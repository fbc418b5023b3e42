// The level drawn by the GLES backend at 540 x 960 with every piece moving, under whatever GL
// the machine has (Mesa's software rasteriser on CI, inside a private Xvfb when there is no
// display). Reports frames per second (the goal is 60 or more) and draw calls per frame (one
// per mesh kind and material batch, whatever the number of nodes; the goal is 40 at most).
// BM_RenderFullLevel draws the whole level as it plays: the customers idling in their queue
// (the World is stepped every frame, so their animations run), the balloon with its order,
// every piece moving and a coin paid every quarter second, so about ten are in the air.
//   build/release/bench/bench_render_bench --benchmark_min_time=2
//   taskset -c 0,1 build/release/bench/bench_render_bench --benchmark_min_time=2   # 2 cores
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "board/InGameRootView.h"
#include "board/PieceView.h"
#include "customers/CoinEffectView.h"
#include "customers/PeopleAnimationEffectView.h"
#include "platform/backends/gles/GlesCommon.h"
#include "platform/backends/gles/GlesRenderer.h"
#include "platform/backends/gles/GlesWindow.h"
#include "platform/backends/gles/RenderTarget.h"
#include "platform/scene/SceneNode.h"
#include "session/HeadlessSession.h"
#include "tests/support/XvfbServer.h"

namespace {

constexpr int kW = 540, kH = 960;

// One display and context for the whole process: GLFW stays connected to the display until
// the process ends, so neither may go away between the benchmark's runs.
struct Context {
    std::unique_ptr<testsupport::XvfbServer> xvfb;
    std::unique_ptr<eng::gles::GlesWindow> window;
    std::string error;
    Context() {
        setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
        if (!std::getenv("DISPLAY")) xvfb = std::make_unique<testsupport::XvfbServer>();
        eng::gles::GlesWindow::Options o;
        o.width = o.height = 16;
        o.visible = false;
        window = eng::gles::GlesWindow::Open(o, error);
    }
};

// Every piece of the level, bobbing and turning about where it stood: the worst case of
// moving nodes for the renderer.
struct MovingPieces {
    std::vector<eng::SceneNode*> nodes;
    std::vector<eng::Vec3> home;
    explicit MovingPieces(eng::World& world) {
        for (PieceView* p : world.FindObjectsOfType<PieceView>()) {
            nodes.push_back(&p->Node());
            home.push_back(p->Node().Position());
        }
    }
    void MoveTo(float t) {
        for (size_t i = 0; i < nodes.size(); ++i) {
            float phase = static_cast<float>(i) * 0.7f;
            eng::Vec3 bob(0.1f * std::sin(t * 3 + phase), 0.35f * std::sin(t * 2 + phase), 0);
            nodes[i]->SetPosition(home[i] + bob);
            nodes[i]->SetEulerAngles({0, t * 90 + phase * 30, 0});
        }
    }
};

// The level after S, in a session drawing at the benchmark's size.
void StartLevel(HeadlessSession& session) {
    session.Driver().SetScreenSize(kW, kH);
    session.Load("Ingame");
    session.Step();
    session.Driver().PressKey(eng::Key::S);
    session.Run(60);
}

// Draws one frame into the bound target and waits for it; counts it and its draw calls.
void DrawFrame(eng::gles::Renderer& renderer, eng::World& world, int64_t& frames,
               int64_t& drawCalls) {
    uint8_t pixel[4];
    renderer.Render(world, kW, kH);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // waits for the frame
    benchmark::DoNotOptimize(pixel[0]);
    ++frames;
    drawCalls += renderer.Stats().drawCalls;
}

void ReportFrames(benchmark::State& state, int64_t frames, int64_t drawCalls) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] =
        frames ? static_cast<double>(drawCalls) / static_cast<double>(frames) : 0;
}

void BM_RenderLevelEveryPieceMoving(benchmark::State& state) {
    static Context* context = new Context();  // lives as long as the process
    eng::gles::GlesWindow* window = context->window.get();
    const std::string& error = context->error;
    if (!window) {
        state.SkipWithError(("no GLES 3.0 context: " + error).c_str());
        return;
    }
    eng::ResourceStore store(SP_SOURCE_DIR "/content");
    HeadlessSession session(store, 3);
    StartLevel(session);
    eng::World& world = session.World();
    MovingPieces pieces(world);
    eng::gles::Renderer renderer(store);
    eng::gles::RenderTarget target(kW, kH);
    if (!renderer.Ok() || !target.Valid()) {
        state.SkipWithError("renderer or offscreen target failed");
        return;
    }
    target.Bind();
    int64_t frames = 0, drawCalls = 0;
    for (auto _ : state) {
        pieces.MoveTo(static_cast<float>(frames) / 60);
        DrawFrame(renderer, world, frames, drawCalls);
    }
    ReportFrames(state, frames, drawCalls);
    state.counters["moving_pieces"] = static_cast<double>(pieces.nodes.size());
    state.SetLabel(window->Describe());
}
BENCHMARK(BM_RenderLevelEveryPieceMoving)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderFullLevel(benchmark::State& state) {
    static Context* context = new Context();  // lives as long as the process
    if (!context->window) {
        state.SkipWithError(("no GLES 3.0 context: " + context->error).c_str());
        return;
    }
    eng::ResourceStore store(SP_SOURCE_DIR "/content");
    HeadlessSession session(store, 3);
    StartLevel(session);
    eng::World& world = session.World();
    auto* coins = world.FindFirstObjectOfType<CoinEffectView>();
    auto* root = world.FindFirstObjectOfType<InGameRootView>();
    auto* queue = world.FindFirstObjectOfType<PeopleAnimationEffectView>();
    if (!coins || !root || !queue) {
        state.SkipWithError("the level has no coin effect, board or queue");
        return;
    }
    MovingPieces pieces(world);
    eng::gles::Renderer renderer(store);
    eng::gles::RenderTarget target(kW, kH);
    if (!renderer.Ok() || !target.Valid()) {
        state.SkipWithError("renderer or offscreen target failed");
        return;
    }
    target.Bind();
    int64_t frames = 0, drawCalls = 0, coinsPaid = 0;
    for (auto _ : state) {
        if (frames % 15 == 0) {
            size_t jar = static_cast<size_t>(coinsPaid++ % 12);
            if (auto* view = root->ContainerView(jar))
                coins->GatherCoinFromContainer(view->Model()).Forget();
        }
        session.Step();  // customers idle, coins grow and fly
        pieces.MoveTo(static_cast<float>(frames) / 60);
        renderer.Observe(world);
        DrawFrame(renderer, world, frames, drawCalls);
    }
    ReportFrames(state, frames, drawCalls);
    state.counters["customers"] = static_cast<double>(queue->PeopleCount());
    state.counters["coins_paid"] = static_cast<double>(coinsPaid);
    state.SetLabel(context->window->Describe());
}
BENCHMARK(BM_RenderFullLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
