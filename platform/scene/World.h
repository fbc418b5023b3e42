#pragma once
// The World: one running game. It owns the scenes, the clock, input, the random source and
// the engine services, and runs the frame loop. Backends (headless driver, window) call
// Tick once per frame; game code reaches the running World through World::Current().
//
// One tick, in this order (which engine service runs where inside a phase, and where a new
// one goes: platform/scene/FrameOrder.h):
//   1. apply a scene load requested during the previous frame
//   2. advance time (scaled by timeScale; unscaled beside it; frame count)
//   3. latch input (keys, mouse button 0, touches, pointer)
//   4. fixed steps of 0.02 s while fixed time lags scaled time (at most 10 a frame):
//      component FixedUpdate, then the FramePhase::FixedStep hooks (fixed tweens, physics,
//      fixed-step streams)
//   5. Start of components that have not had theirs yet (creation order)
//   6. Update of components, in creation order
//   7. FramePhase::AfterUpdate hooks (streams, resource loads, async continuations, tweens,
//      UI clicks)
//   8. LateUpdate of components, then FramePhase::Late hooks (UI layout)
//   9. FramePhase::Render hooks (the renderer)
//  10. end-of-frame destruction (World::Destroy takes effect here)

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/FrameOrder.h"
#include "platform/scene/Scene.h"

namespace eng {

/// A scene could not be loaded (unknown name, broken file, broken limit). The message names
/// the file, node, component and field where it can.
class SceneLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    /// The scene whose load failed; the World fills it in when the loader did not, so a
    /// failure of a load requested frames earlier still says what to load again.
    std::string sceneName;
};

/// Progress of an asynchronous scene load.
struct SceneLoadOperation {
    bool isDone = false;
    std::string sceneName;
    std::function<void()> completed;  ///< called once the scene is in place
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The World being run (the most recently constructed one still alive).
    static World& Current();
    static bool HasCurrent();

    // --- frame loop ----------------------------------------------------------------------
    /// Runs one frame of `unscaledDeltaSeconds` real time (clocks add it in double precision,
    /// so 60 frames of 1/60 s make exactly 1 s).
    void Tick(double unscaledDeltaSeconds);
    const Time& GetTime() const { return time_; }
    void SetTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
    void SetTargetFrameRate(int fps) { time_.targetFrameRate = fps; }
    /// Adds a hook run at `slot` each frame (each fixed step for FixedStep); engine services
    /// take their slot from frame_order (FrameOrder.h). Returns an id for RemoveFrameHook.
    int AddFrameHook(FrameSlot slot, std::function<void()> fn) {
        return AddFrameHook(slot.phase, slot.order, std::move(fn));
    }
    /// As above, at `order` inside `phase` (lower first; equal orders in the order added).
    int AddFrameHook(FramePhase phase, int order, std::function<void()> fn);
    void RemoveFrameHook(int id);

    // --- input, screen, random -----------------------------------------------------------
    InputDevice& Device() { return device_; }
    const Input& GetInput() const { return input_; }
    Input& MutableInput() { return input_; }
    Screen& GetScreen() { return screen_; }
    Random& GetRandom() { return random_; }

    // --- scenes --------------------------------------------------------------------------
    /// Builder for a scene made in code; takes precedence over the scene loader.
    void RegisterSceneBuilder(const std::string& name, std::function<void(World&, Scene&)> build);
    /// Loads a scene by name into `scene` (the scene-file loader installs one). Throws
    /// SceneLoadError.
    void SetSceneLoader(std::function<void(World&, Scene&, const std::string& name)> loader);
    /// Replaces the active scene at the start of the next frame. Every load asked for during
    /// one frame (LoadScene or LoadSceneAsync, by any number of components) makes one load
    /// there, of the last name asked: several components that reload on one key press reload
    /// the scene once.
    void LoadScene(const std::string& name);
    /// As LoadScene; the operation reports when the new scene is in place.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    /// Replaces the active scene now (tests and app start-up). Throws SceneLoadError.
    void LoadSceneNow(const std::string& name);
    Scene& ActiveScene() { return *active_; }
    const std::string& ActiveSceneName() const { return active_->Name(); }
    Scene& PersistentScene() { return *persistent_; }
    /// Calls `fn` each time a scene has been put in place (after its Awake/OnEnable hooks,
    /// before its first Start). Returns an id for RemoveSceneLoadedListener.
    int AddSceneLoadedListener(std::function<void(Scene&)> fn);
    void RemoveSceneLoadedListener(int id);
    /// Moves `node` with its children to the top of the persistent scene, where it survives
    /// scene loads. A node with a parent leaves it first, keeping its world position, rotation
    /// and scale (as SetParent(nullptr) does, activation included); the parent and the other
    /// children stay in their scene and go with it. Does nothing for a node that is in no
    /// scene or already in the persistent one.
    void DontDestroyOnLoad(SceneNode& node);

    // --- nodes and components ------------------------------------------------------------
    /// New empty node at the top of the active scene (of the scene being built, inside a
    /// scene builder), or under `parent`.
    SceneNode* CreateNode(const std::string& name, SceneNode* parent = nullptr);
    /// Attaches a built subtree at the top of the active scene (or under `parent`, keeping
    /// its local placement) and runs its Awake/OnEnable hooks.
    SceneNode* AddSubtree(std::shared_ptr<SceneNode> root, SceneNode* parent = nullptr);
    /// Instantiates a template (see NodeTemplate).
    SceneNode* Instantiate(const NodeTemplate& tmpl, SceneNode* parent = nullptr);
    /// Destroys a node (with its children and components) or a component at the end of the frame.
    void Destroy(SceneNode* node);
    void Destroy(Component* component);
    /// Destroys at once, running OnDisable/OnDestroy (scene unload, tests).
    void DestroyImmediate(SceneNode* node);

    /// First component of type T (or derived) whose node is active, searching the loaded
    /// scenes (persistent first, then active) in tree order.
    template <class T>
    T* FindFirstObjectOfType() {
        for (Scene* s : {persistent_.get(), active_.get()})
            for (auto& r : s->Roots())
                if (auto* t = r->GetComponentInChildren<T>(false)) return t;
        return nullptr;
    }
    /// Every live component in creation order (for searches of any kind).
    template <class T>
    std::vector<T*> FindObjectsOfType() {
        std::vector<T*> out;
        for (auto& w : components_)
            if (auto c = w.lock())
                if (!c->IsDestroyed())
                    if (auto* t = dynamic_cast<T*>(c.get()))
                        if (c->IsActiveAndEnabled()) out.push_back(t);
        return out;
    }

    /// Tells every component that the application was paused (true) or resumed (false).
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return paused_; }

    // --- services ------------------------------------------------------------------------
    /// The World's single instance of a service type, made on first use with T(World&).
    /// Services are destroyed with the World, after the scenes' OnDestroy hooks ran.
    template <class T>
    T& Service() {
        auto key = std::type_index(typeid(T));
        auto it = services_.find(key);
        if (it == services_.end()) {
            auto p = std::make_shared<T>(*this);
            T& ref = *p;
            services_.emplace(key, p);
            serviceOrder_.push_back(p);
            return ref;
        }
        return *static_cast<T*>(it->second.get());
    }
    template <class T>
    T* FindService() {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // --- engine use ------------------------------------------------------------------------
    void RegisterComponent(const std::shared_ptr<Component>& c);
    /// Awake (if due) and OnEnable of one component whose node just became active / that was
    /// just enabled; OnDisable for the reverse.
    void UpdateComponentActivation(Component& c);

private:
    void ApplyPendingLoad();
    void ReplaceActiveScene(const std::string& name);
    void RunHooks(FramePhase phase);
    void RunStarts();
    void DestroyNow(const std::shared_ptr<SceneNode>& node);
    void DestroyComponentNow(const std::shared_ptr<Component>& c);
    void SweepComponents();
    void DestroyScene(Scene& s);

    Time time_;
    Input input_;
    InputDevice device_;
    Screen screen_;
    Random random_;
    bool paused_ = false;
    std::unique_ptr<Scene> active_, persistent_;
    std::vector<std::weak_ptr<Component>> components_;  // creation order; swept each frame
    uint64_t nextCreation_ = 1;
    struct Hook {
        int id;
        FramePhase phase;
        int order;
        std::function<void()> fn;
        bool dead = false;
    };
    std::vector<Hook> hooks_;
    std::vector<Hook> pendingHooks_;  // added while hooks ran
    std::vector<std::pair<int, std::function<void(Scene&)>>> sceneLoadedListeners_;
    int runningHooks_ = 0;
    void InsertHook(Hook h);
    int nextHookId_ = 1;
    std::map<std::string, std::function<void(World&, Scene&)>> builders_;
    std::function<void(World&, Scene&, const std::string&)> loader_;
    std::string pendingLoad_;
    bool hasPendingLoad_ = false;
    std::vector<std::shared_ptr<SceneLoadOperation>> pendingOps_;
    std::vector<std::weak_ptr<SceneNode>> destroyNodes_;
    std::vector<std::weak_ptr<Component>> destroyComponents_;
    std::map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::shared_ptr<void>> serviceOrder_;
    World* previousCurrent_ = nullptr;
    bool building_ = false;         // a scene is being built: no hooks, no registration yet
    Scene* buildTarget_ = nullptr;  // where CreateNode puts roots while building
};

}  // namespace eng
