/*
 * Runs the frame loop and the life cycle of scenes, nodes and components. Tick walks one list of
 * weak component pointers in creation order for its fixed, start, update and late passes; the
 * nodes hold the owning pointers. Requests made during a frame are deferred: scene loads to the
 * next Tick, Destroy to the end of the frame, hooks added by a hook to the end of the running
 * pass. Awake, OnEnable and OnDisable follow from flags on each component, set before the call so
 * that a hook that calls back in does not fire twice.
 */
#include "platform/scene/World.h"

#include <algorithm>

namespace eng {

namespace {
World* g_current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 10;
// Frame lengths arrive as floats: a step that is due up to this much later still runs now.
constexpr double kFixedStepSlack = 1e-5;
}  // namespace

// previousCurrent_ takes the old g_current in the initializer list, before the body overwrites it,
// so the destructor can put it back.
World::World()
    : active_(std::make_unique<Scene>("Untitled")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")),
      previousCurrent_(g_current) {
    g_current = this;
}

World::~World() {
    World* saved = g_current;
    g_current = this;  // hooks that run during teardown see this World
    DestroyScene(*active_);
    DestroyScene(*persistent_);
    // Services last: their hooks and stored Refs go, then the node memory they kept alive.
    hooks_.clear();
    while (!serviceOrder_.empty()) {
        serviceOrder_.pop_back();
    }
    services_.clear();
    // If this World was the current one, the one it displaced returns; if another was current,
    // that one stays.
    g_current = (saved == this) ? previousCurrent_ : saved;
}

World& World::Current() {
    if (!g_current) throw std::logic_error("no World is running");
    return *g_current;
}
bool World::HasCurrent() {
    return g_current != nullptr;
}

// --- frame loop ------------------------------------------------------------------------------

int World::AddFrameHook(FramePhase phase, int order, std::function<void()> fn) {
    int id = nextHookId_++;
    Hook h{id, phase, order, std::move(fn)};
    // The caller gets its id at once even when the hook has to wait, so RemoveFrameHook works on a
    // hook that is still pending.
    if (runningHooks_) {
        // Inserting now would shift the pass that is running; join after it.
        pendingHooks_.push_back(std::move(h));
        return id;
    }
    InsertHook(std::move(h));
    return id;
}

// Keeps hooks_ sorted by phase, then order. upper_bound places a new hook behind its equals:
// adding order 10 to 10, 20 gives 10, new 10, 20.
void World::InsertHook(Hook h) {
    auto at = std::upper_bound(hooks_.begin(), hooks_.end(), h, [](const Hook& a, const Hook& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    hooks_.insert(at, std::move(h));
}

// Only marks the hook, so a hook may remove itself or another while RunHooks walks the vector.
// Tick erases marked hooks at the end of the frame, and until then their captured state stays
// alive. An unknown id changes nothing.
void World::RemoveFrameHook(int id) {
    for (auto& h : hooks_)
        if (h.id == id) h.dead = true;
    for (auto& h : pendingHooks_)
        if (h.id == id) h.dead = true;
}

void World::RunHooks(FramePhase phase) {
    // Hooks added by a hook wait in pendingHooks_ and run from the next pass on, so the
    // vector never changes while it is walked.
    struct PassScope {  // also closes the pass when a hook throws out of Tick
        World& w;
        explicit PassScope(World& world) : w(world) { ++w.runningHooks_; }
        ~PassScope() {
            // Only the outermost pass merges the waiting hooks. The merge comes as the pass
            // closes, so a Late hook added by an AfterUpdate hook already runs in the same frame.
            if (--w.runningHooks_ == 0 && !w.pendingHooks_.empty()) {
                auto pending = std::move(w.pendingHooks_);
                w.pendingHooks_.clear();
                for (auto& h : pending)
                    if (!h.dead) w.InsertHook(std::move(h));
            }
        }
    } scope(*this);
    for (auto& h : hooks_)
        if (h.phase == phase && !h.dead) h.fn();
}

// The size is read again on each step, so a component that a Start appends to the list is reached
// by this same loop.
void World::RunStarts() {
    // Components that become ready during a Start are started in the same pass.
    for (size_t i = 0; i < components_.size(); ++i) {
        auto c = components_[i].lock();
        if (!c || c->IsDestroyed() || c->life_.started || c->life_.destroyQueued) continue;
        if (!c->IsActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws is not run again on the next frame.
        c->life_.started = true;
        c->Start();
    }
}

void World::Tick(double dt) {
    g_current = this;
    if (!(dt > 0)) dt = 0;  // negative or NaN: a frame without time
    ApplyPendingLoad();

    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(dt);
    time_.deltaTime = static_cast<float>(dt * time_.timeScale);
    time_.unscaledTime += dt;
    // With timeScale 0 this clock stands still and, once fixedTime has caught up, no fixed step
    // falls due; unscaledTime still advances.
    time_.time += dt * time_.timeScale;

    input_.Latch(device_);

    time_.inFixedStep = true;
    int steps = 0;
    // A frame of 0.02f adds about 0.0199999996, just short of a 0.02 s step. The slack lets that
    // step run now instead of a frame later.
    while (time_.fixedTime + Time::kFixedDeltaTime <= time_.time + kFixedStepSlack &&
           steps < kMaxFixedStepsPerFrame) {
        time_.fixedTime += Time::kFixedDeltaTime;
        ++steps;
        size_t n = components_.size();
        for (size_t i = 0; i < n; ++i) {
            auto c = components_[i].lock();
            if (c && c->life_.started && c->life_.inEffect && !c->IsDestroyed()) c->FixedUpdate();
        }
        RunHooks(FramePhase::FixedStep);
    }
    // At the cap, any backlog beyond one step is dropped, so a long stall is not followed by many
    // frames of ten steps each. From zero at timeScale 1, a 1 s frame steps fixedTime to 0.2, then
    // lifts it to 0.98.
    if (steps == kMaxFixedStepsPerFrame)
        time_.fixedTime = std::max(time_.fixedTime, time_.time - Time::kFixedDeltaTime);
    time_.inFixedStep = false;

    RunStarts();

    // The count is taken before the pass, so a component registered by an Update is not visited.
    // It has its Start and first Update in the next frame, if it is active by then.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        auto c = components_[i].lock();
        if (c && c->life_.started && c->life_.inEffect && !c->IsDestroyed()) c->Update();
    }
    RunHooks(FramePhase::AfterUpdate);

    n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        auto c = components_[i].lock();
        if (c && c->life_.started && c->life_.inEffect && !c->IsDestroyed()) c->LateUpdate();
    }
    RunHooks(FramePhase::Late);
    RunHooks(FramePhase::Render);

    // End of frame: queued destruction, then sweep dead entries.
    auto nodes = std::move(destroyNodes_);
    // With the list moved out, a node queued by a teardown hook here waits for the end of the next
    // frame. A component queued by a node's hook still goes in this frame, because that list is
    // taken afterwards.
    destroyNodes_.clear();
    for (auto& w : nodes)
        if (auto node = w.lock(); node && !node->IsDestroyed()) DestroyNow(node);
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& w : comps)
        if (auto c = w.lock(); c && !c->IsDestroyed()) DestroyComponentNow(c);
    SweepComponents();
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return h.dead; }),
                 hooks_.end());
}

void World::SweepComponents() {
    // remove_if keeps the order of the survivors, which the passes rely on as creation order.
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](const std::weak_ptr<Component>& w) {
                                         auto c = w.lock();
                                         return !c || c->IsDestroyed();
                                     }),
                      components_.end());
}

// --- components --------------------------------------------------------------------------

void World::RegisterComponent(const std::shared_ptr<Component>& c) {
    // Index 0 means not registered, so a second call does nothing. While a scene is being built
    // the index stays 0, and a later call can still register the component.
    if (building_ || c->creationIndex_ != 0) return;
    c->creationIndex_ = nextCreation_++;
    components_.push_back(c);
}

void World::UpdateComponentActivation(Component& c) {
    if (building_ || c.IsDestroyed()) return;
    auto node = c.node_.lock();
    if (!node || !node->GetScene()) return;
    bool nodeActive = node->ActiveInHierarchy();
    // Awake depends on the node alone: a disabled component on an active node gets Awake but no
    // OnEnable.
    if (!c.life_.awoken && nodeActive && !c.life_.destroyQueued) {
        c.life_.awoken = true;
        c.Awake();
    }
    // The state is read afresh because Awake may have disabled or destroyed the component or
    // switched its node off.
    bool want = c.life_.awoken && c.enabled_ && node->ActiveInHierarchy() &&
                !c.life_.destroyQueued && !c.IsDestroyed();
    if (want && !c.life_.inEffect) {
        c.life_.inEffect = true;
        c.OnEnable();
    } else if (!want && c.life_.inEffect) {
        c.life_.inEffect = false;
        c.OnDisable();
    }
}

// Components that have not had Awake get no call; they can read ApplicationPaused() later. The
// index loop leaves out components registered by these hooks.
void World::SetApplicationPaused(bool paused) {
    paused_ = paused;
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        auto c = components_[i].lock();
        if (c && !c->IsDestroyed() && c->life_.awoken) c->OnApplicationPause(paused);
    }
}

// --- nodes -----------------------------------------------------------------------------------

SceneNode* World::CreateNode(const std::string& name, SceneNode* parent) {
    return AddSubtree(std::make_shared<SceneNode>(name), parent);
}

SceneNode* World::AddSubtree(std::shared_ptr<SceneNode> root, SceneNode* parent) {
    SceneNode* raw = root.get();
    if (parent) {
        parent->MutableChildren().push_back(root);
        root->SetParentRaw(std::static_pointer_cast<SceneNode>(parent->shared_from_this()));
        root->SetSceneRecursive(parent->GetScene());
    } else {
        (buildTarget_ ? buildTarget_ : active_.get())->AddRoot(root);
    }
    // Activation comes last because it needs the parent link and the scene pointer. Under a parent
    // that is in no scene, no hook runs.
    if (raw->GetScene() && !building_) raw->RefreshActivation();
    return raw;
}

SceneNode* World::Instantiate(const NodeTemplate& tmpl, SceneNode* parent) {
    return AddSubtree(tmpl.Build(*this), parent);
}

// Flags the whole subtree at once, which blocks any Awake, OnEnable or Start still to come, and
// leaves the teardown itself to the end of Tick.
void World::Destroy(SceneNode* node) {
    if (!node || node->IsDestroyed()) return;
    destroyNodes_.push_back(std::static_pointer_cast<SceneNode>(node->shared_from_this()));
    // Queued components neither start nor update again.
    std::vector<SceneNode*> stack{node};
    while (!stack.empty()) {
        SceneNode* n = stack.back();
        stack.pop_back();
        for (auto& c : n->Components()) c->life_.destroyQueued = true;
        for (auto& k : n->Children()) stack.push_back(k.get());
    }
}

void World::Destroy(Component* c) {
    if (!c || c->IsDestroyed()) return;
    c->life_.destroyQueued = true;
    destroyComponents_.push_back(std::static_pointer_cast<Component>(c->shared_from_this()));
}

void World::DestroyImmediate(SceneNode* node) {
    if (!node || node->IsDestroyed()) return;
    DestroyNow(std::static_pointer_cast<SceneNode>(node->shared_from_this()));
}

// OnDestroy goes only to components that had Awake. The caller must hold its own shared_ptr, since
// DetachComponent at the end gives up the node's.
void World::DestroyComponentNow(const std::shared_ptr<Component>& c) {
    if (c->life_.inEffect) {
        c->life_.inEffect = false;
        c->OnDisable();
    }
    if (c->life_.awoken) c->OnDestroy();
    c->MarkDestroyed();
    if (auto n = c->node_.lock()) n->DetachComponent(c.get());
}

namespace {
// Walks copies of the lists, because an OnDisable hook may add or remove components and children.
void DisableTree(SceneNode& n) {
    for (auto& c : std::vector(n.Components())) {
        auto& life = c->Life();
        life.destroyQueued = true;
        if (life.inEffect) {
            life.inEffect = false;
            c->OnDisable();
        }
    }
    for (auto& k : std::vector(n.Children())) DisableTree(*k);
}
void DestroyTree(SceneNode& n) {
    for (auto& c : std::vector(n.Components())) {
        if (c->IsDestroyed()) continue;
        if (c->Life().awoken) c->OnDestroy();
        c->MarkDestroyed();
    }
    for (auto& k : std::vector(n.Children())) DestroyTree(*k);
    // The node is marked after its components and children, so their OnDestroy hooks still find it
    // undestroyed.
    n.MarkDestroyed();
}
}  // namespace

// The whole subtree gets OnDisable before any of it gets OnDestroy. Unlinking follows the hooks,
// so they can still reach the parent and the scene.
void World::DestroyNow(const std::shared_ptr<SceneNode>& node) {
    DisableTree(*node);
    DestroyTree(*node);
    if (auto* p = node->Parent())
        p->DetachChild(node.get());
    else if (node->GetScene())
        node->GetScene()->RemoveRoot(node.get());
    node->SetSceneRecursive(nullptr);
}

void World::DestroyScene(Scene& s) {
    // A copy, since RemoveRoot below changes the scene's own list. The separate passes let every
    // root's OnDisable run before the first OnDestroy.
    auto roots = s.Roots();
    for (auto& r : roots) DisableTree(*r);
    for (auto& r : roots) DestroyTree(*r);
    for (auto& r : roots) {
        s.RemoveRoot(r.get());
        // Nodes hold a plain Scene pointer and a Ref may outlive the scene, so the pointer is
        // cleared before the Scene is freed.
        r->SetSceneRecursive(nullptr);
    }
}

void World::DontDestroyOnLoad(SceneNode& node) {
    Scene* scene = node.GetScene();
    if (!scene || scene == persistent_.get()) return;
    // Only this node (with its children) is kept. Taking its whole tree would carry the
    // parent and siblings into the persistent scene, and the next load of the level would
    // bring a second copy of them.
    if (node.Parent()) node.SetParent(nullptr, /*keepWorld=*/true);
    // RemoveRoot hands over the owning pointer, which keeps the node alive between the two scenes.
    // It works on roots, hence the unparenting first.
    if (auto keep = scene->RemoveRoot(&node)) persistent_->AddRoot(keep);
}

// --- scenes ----------------------------------------------------------------------------------

void World::RegisterSceneBuilder(const std::string& name,
                                 std::function<void(World&, Scene&)> build) {
    builders_[name] = std::move(build);
}

void World::SetSceneLoader(std::function<void(World&, Scene&, const std::string&)> loader) {
    loader_ = std::move(loader);
}

void World::LoadScene(const std::string& name) {
    // A later request overwrites the name: after "A" then "B" only B loads, and the operations of
    // both complete with it.
    pendingLoad_ = name;
    hasPendingLoad_ = true;
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(const std::string& name) {
    LoadScene(name);
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = name;
    pendingOps_.push_back(op);
    return op;
}

void World::ApplyPendingLoad() {
    if (!hasPendingLoad_) return;
    // Cleared before loading, so a load that throws is not retried every frame, and a LoadScene
    // called from the new scene's Awake is kept for the next Tick.
    hasPendingLoad_ = false;
    std::string name = std::move(pendingLoad_);
    auto ops = std::move(pendingOps_);
    pendingOps_.clear();
    ReplaceActiveScene(name);
    for (auto& op : ops) {
        op->isDone = true;
        if (op->completed) op->completed();
    }
}

// Leaves a request made through LoadScene pending; the next Tick still applies it.
void World::LoadSceneNow(const std::string& name) {
    g_current = this;
    ReplaceActiveScene(name);
}

void World::ReplaceActiveScene(const std::string& name) {
    // Build first, into a detached scene, so a broken file leaves the running scene intact.
    auto next = std::make_unique<Scene>(name);
    struct BuildScope {
        World& w;
        BuildScope(World& world, Scene* s) : w(world) {
            w.building_ = true;
            w.buildTarget_ = s;
        }
        ~BuildScope() {
            w.building_ = false;
            w.buildTarget_ = nullptr;
        }
    };
    try {
        // The scope must close before activation below, because building_ suppresses registration
        // and hooks. Its destructor also resets both fields when the builder throws.
        BuildScope scope(*this, next.get());
        if (auto b = builders_.find(name); b != builders_.end()) {
            b->second(*this, *next);
        } else if (loader_) {
            loader_(*this, *next, name);
        } else {
            throw SceneLoadError("scene \"" + name +
                                 "\": no builder registered and no scene loader installed");
        }
    } catch (SceneLoadError& e) {
        if (e.sceneName.empty()) e.sceneName = name;
        // Rethrows the same exception object, so the scene name filled in above reaches the
        // caller.
        throw;
    }
    // Runs while active_ is still the old scene, so its teardown hooks see that one through
    // ActiveScene().
    DestroyScene(*active_);
    SweepComponents();
    active_ = std::move(next);
    // Nodes exist before any hook: now wake them in tree order.
    auto roots = active_->Roots();
    for (auto& r : roots)
        if (!r->IsDestroyed()) r->RefreshActivation();
    // Because of the copy, a listener removed by an earlier one in this round is still called once
    // more.
    auto listeners = sceneLoadedListeners_;  // a listener may add or remove listeners
    for (auto& [id, fn] : listeners) fn(*active_);
}

int World::AddSceneLoadedListener(std::function<void(Scene&)> fn) {
    // Shares its counter with the frame hooks, so an id never belongs to both kinds.
    int id = nextHookId_++;
    sceneLoadedListeners_.emplace_back(id, std::move(fn));
    return id;
}

void World::RemoveSceneLoadedListener(int id) {
    for (auto it = sceneLoadedListeners_.begin(); it != sceneLoadedListeners_.end(); ++it)
        if (it->first == id) {
            sceneLoadedListeners_.erase(it);
            return;
        }
}

}  // namespace eng
