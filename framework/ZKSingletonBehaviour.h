#pragma once
// Base of the game's manager components: one live instance per concrete type, reached from
// anywhere through T::I(). Managers are placed in scenes; nothing creates one in code.
//
// Persistent instances (IsDontDestroy, the default) survive scene loads: the instance's node
// alone moves to the persistent scene (a node placed under a parent leaves it, keeping its
// world placement; the parent and siblings stay in the level and reload with it). The copy
// that a reloaded scene brings along finds the surviving instance in its creation hook and
// destroys its own node, nothing else. Non-persistent instances live and die with their scene
// and are found lazily.

#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/serialize/FieldListFwd.h"

template <class T>
class ZKSingletonBehaviour : public eng::Component {
public:
    /// Whether this instance claims the singleton role and survives scene loads (set in the scene).
    bool IsDontDestroy = true;

    /// The live instance of T: the remembered one while it lives, else the first component of
    /// type T (or derived) on an active node of the loaded scenes, or nullptr. Says nothing
    /// when there is none.
    static T* I() {
        if (T* live = Slot().TryGet()) return live;
        if (!eng::World::HasCurrent()) return nullptr;
        T* found = eng::World::Current().template FindFirstObjectOfType<T>();
        Slot() = eng::Handle<T>(found);
        return found;
    }

    /// Creation hook: duplicate handling of persistent instances.
    void Awake() override {
        if (!IsDontDestroy) return;
        T* live = I();
        if (live != static_cast<T*>(this)) {
            eng::World::Current().Destroy(&Node());
            return;
        }
        eng::World::Current().DontDestroyOnLoad(Node());
    }
    /// Before-first-frame hook; does nothing here. Derived managers call it first.
    void Start() override {}

    template <class Derived>
    static void DeclareSingletonFields(eng::FieldList<Derived>& f) {
        f.Add("IsDontDestroy", &ZKSingletonBehaviour::IsDontDestroy);
    }

private:
    // Weak in effect: a destroyed instance reads as absent and the next I() searches again.
    static eng::Handle<T>& Slot() {
        static eng::Handle<T> slot;
        return slot;
    }
};
