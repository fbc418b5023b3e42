#pragma once
// Base class of every scene component, with the lifecycle hooks the World calls.
//
// When the hooks fire (all on the main thread):
//  - Awake: once, when the component is created on a node that is active in the hierarchy,
//    or else when its node first becomes active. For a scene or template, every node and
//    component of it exists before the first Awake runs, so Awake may search the scene.
//    Awake runs even when the component is disabled.
//  - OnEnable / OnDisable: whenever the component starts / stops being in effect (enabled and
//    its node active in the hierarchy). OnEnable follows Awake directly.
//  - Start: once, before the component's first Update, at step 5 of the first frame that
//    begins with it enabled and active. A component created during a frame's updates gets
//    its Start (and first Update) in the next frame.
//  - FixedUpdate: every fixed step (0.02 s of scaled time); Update: every frame;
//    LateUpdate: every frame after all updates. Each in creation order, only while in effect
//    and after Start.
//  - OnDestroy: when the engine destroys the component (end of frame, or scene unload),
//    after OnDisable, and only if Awake ran.
//  - OnApplicationPause(paused): when the application loses (true) or regains (false) focus.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace eng {

class SceneNode;
class World;
struct ComponentTypeInfo;

class Component : public Object {
public:
    Component();
    ~Component() override;

    /// Component objects alive in the process (attached, detached, or destroyed but still
    /// held by a Ref). O(1); leak checks compare it with the components the scenes hold.
    static int64_t LiveCount();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    /// The node this component sits on. Throws DestroyedObjectError once the node is gone.
    SceneNode& Node() const;
    Handle<SceneNode> NodeHandle() const { return Handle<SceneNode>(node_.lock()); }
    /// The World the component lives in (the current World).
    World& GetWorld() const;

    bool Enabled() const { return enabled_; }
    /// Turns the component on or off; OnEnable/OnDisable fire when that changes whether it is
    /// in effect.
    void SetEnabled(bool on);
    /// Enabled and its node active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Registered type of this component (set for types made through the registry).
    const ComponentTypeInfo* TypeInfo() const { return typeInfo_; }

    /// Creation order number, unique in a run.
    uint64_t CreationIndex() const { return creationIndex_; }

    /// Engine bookkeeping; only the World and SceneNode touch these.
    struct LifeState {
        bool awoken = false;
        bool started = false;
        bool inEffect = false;  // OnEnable ran and OnDisable has not since
        bool destroyQueued = false;
    };
    LifeState& Life() { return life_; }

private:
    friend class SceneNode;
    friend class World;
    friend class ComponentRegistry;
    std::weak_ptr<SceneNode> node_;
    const ComponentTypeInfo* typeInfo_ = nullptr;
    uint64_t creationIndex_ = 0;
    bool enabled_ = true;
    LifeState life_;
};

}  // namespace eng
