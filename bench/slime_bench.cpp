// The slime demo's per-frame cost and heap use: the metaball renderer feeding 256 spheres (the
// most the arrays hold) to its material, and the whole Slime scene with its 2D physics. The
// goal is no heap allocation per frame (counted with a counting operator new; Box2D's own
// allocator does not go through operator new and keeps its blocks between steps anyway).
//   build/release/bench/bench_slime_bench --benchmark_min_time=0.2
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/CountingAllocator.h"
#include "platform/physics2d/CircleShape2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PhysicsBody2D.h"
#include "platform/render/ShaderMaterial.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"
#include "promo_tools/SlimeRenderer.h"
#include "session/HeadlessSession.h"

namespace {

/// Sways its node, so every sphere's position changes every frame.
struct Sway : eng::Component {
    float phase = 0;
    void Update() override {
        phase += 0.05f;
        eng::Vec3 p = Node().LocalPosition();
        Node().SetLocalPosition({p.x, std::sin(phase) * 0.1f, p.z});
    }
};

void ReportAllocations(benchmark::State& state, size_t before) {
    double perFrame = static_cast<double>(bench::AllocationCount() - before) /
                      static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = perFrame;
    if (perFrame > 0) state.SkipWithError("the frame allocated on the heap");
}

void BM_SlimeRendererFeeds256Spheres(benchmark::State& state) {
    eng::ResourceStore store(SP_SOURCE_DIR "/content");
    HeadlessSession session(store, 1);
    eng::World& world = session.World();
    world.RegisterSceneBuilder("Spheres", [](eng::World& w, eng::Scene&) {
        const auto& registry = eng::ComponentRegistry::Global();
        eng::SceneNode* root = w.CreateNode("Slimes");
        auto* material = w.CreateNode("Material")->AddComponent<eng::ShaderMaterial>();
        auto renderer = registry.Find("SlimeRenderer")->create();
        static_cast<SlimeRenderer*>(renderer.get())->material = material;
        root->Attach(renderer);
        for (int s = 0; s < 16; ++s) {
            eng::SceneNode* node = w.CreateNode("Slime" + std::to_string(s), root);
            auto slime = registry.Find("SlimeObject")->create();
            std::vector<eng::Handle<eng::CircleShape2D>> circles;
            for (int c = 0; c < 16; ++c) {
                eng::SceneNode* n = w.CreateNode("Circle", node);
                n->SetLocalPosition({static_cast<float>(s), static_cast<float>(c) * 0.1f, 0});
                circles.emplace_back(n->AddComponent<eng::CircleShape2D>());
                n->AddComponent<Sway>()->phase = static_cast<float>(c);
            }
            static_cast<SlimeObject*>(slime.get())->SetCircles(std::move(circles));
            node->Attach(slime);
        }
    });
    world.LoadSceneNow("Spheres");
    session.Run(5);  // past Start and the first passes
    auto* renderer = world.FindFirstObjectOfType<SlimeRenderer>();
    if (!renderer || renderer->SphereCount() != SlimeRenderer::MaxSphereCount) {
        state.SkipWithError("the renderer does not hold 256 spheres");
        return;
    }
    size_t before = bench::AllocationCount();
    for (auto _ : state) session.Step();
    ReportAllocations(state, before);
    state.counters["spheres"] = renderer->SphereCount();
}

void BM_SlimeSceneFrame(benchmark::State& state) {
    eng::ResourceStore store(SP_SOURCE_DIR "/content");
    HeadlessSession session(store, 1);
    session.Load("Slime");
    session.Run(120);  // the slimes settle; every body, shape and spring has joined
    session.Driver().PressKey(eng::Key::M);
    session.Run(5);
    eng::World& world = session.World();
    auto* renderer = world.FindFirstObjectOfType<SlimeRenderer>();
    size_t before = bench::AllocationCount();
    for (auto _ : state) session.Step();
    ReportAllocations(state, before);
    state.counters["spheres"] = renderer ? renderer->SphereCount() : 0;
    state.counters["bodies"] = world.Service<eng::Physics2DWorld>().BodyCount();
}

}  // namespace

BENCHMARK(BM_SlimeRendererFeeds256Spheres)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlimeSceneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
