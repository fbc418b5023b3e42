#pragma once
// A node of the scene graph: transform, hierarchy, active flag, tag, physics layer and
// components. See platform/core/Math.h for the axes and Euler conventions.
//
// Ownership: a Scene owns its root nodes, a node owns its children and components, all in
// shared_ptrs, so Ref<T> can keep one alive past its destruction (see Object.h).

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace eng {

class Scene;
class World;

/// Physics layers by name. Built-ins: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
/// 4 "Water", 5 "UI". Any other name gets the next free index from 8 on its first use.
class Layers {
public:
    /// Index of a layer name, defining it if new; -1 when all 32 are taken or the name is empty.
    static int NameToLayer(const std::string& name);
    /// Name of a layer index, "" if undefined.
    static std::string LayerToName(int layer);
    /// Mask of every layer a ray hits when no mask is given (all but "Ignore Raycast").
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
};

class SceneNode : public Object {
public:
    explicit SceneNode(std::string name = "Node");
    ~SceneNode() override;

    /// SceneNode objects alive in the process (in a scene, detached, or destroyed but still
    /// held by a Ref). O(1); leak checks compare it with the nodes the scenes hold.
    static int64_t LiveCount();

    // --- transform (local) -------------------------------------------------------------
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }
    /// Local rotation as Euler degrees in [0, 360).
    Vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const Vec3& deg) { localRotation_ = QuatFromEuler(deg); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) { localScale_ = s; }

    // --- transform (world) -------------------------------------------------------------
    Vec3 Position() const;
    void SetPosition(const Vec3& world);
    Quat Rotation() const;
    void SetRotation(const Quat& world);
    Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    void SetEulerAngles(const Vec3& deg) { SetRotation(QuatFromEuler(deg)); }
    /// World scale, ignoring any skew that rotated non-uniform parents cause.
    Vec3 LossyScale() const;
    Vec3 Forward() const { return Rotation() * axis::Forward; }
    Vec3 Up() const { return Rotation() * axis::Up; }
    Vec3 Right() const { return Rotation() * axis::Right; }
    /// Turns the node so its forward points at `target` with `up` as its up hint.
    void LookAt(const Vec3& target, const Vec3& up = axis::Up);
    Mat4 LocalMatrix() const;
    Mat4 LocalToWorld() const;
    Vec3 TransformPoint(const Vec3& local) const;
    /// The local point that TransformPoint maps to `world`. Along an axis that this node or an
    /// ancestor scales to (nearly) zero no such point exists: that axis then counts as scale 1,
    /// so the result stays finite. SetPosition under such a parent uses the same rule.
    Vec3 InverseTransformPoint(const Vec3& world) const;

    // --- hierarchy ---------------------------------------------------------------------
    /// Parent node or nullptr for a root.
    SceneNode* Parent() const { return parent_.lock().get(); }
    /// Moves the node under `parent` (nullptr: to the top of its scene). With keepWorld the
    /// world position, rotation and scale stay as they were; otherwise the local values do.
    /// Refuses (returns false) to make a node its own ancestor.
    /// A parent scaled to zero on some axis (a hidden or closing container) cannot keep the
    /// child's world placement along that axis; the child then keeps its world size and offset
    /// there as local values, so it shows as it was once the parent is back at full scale.
    /// Nothing ever becomes NaN or infinite. Out of a zero-scaled parent the child keeps its
    /// (zero) world scale and the parent's position, exactly as it showed.
    bool SetParent(SceneNode* parent, bool keepWorld = true);
    const std::vector<std::shared_ptr<SceneNode>>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    /// Child i or nullptr when out of range.
    SceneNode* Child(int i) const;
    /// First direct child with that name, or nullptr.
    SceneNode* FindChild(const std::string& name) const;
    /// First node of that name in this subtree (depth-first, this node included).
    SceneNode* FindInSubtree(const std::string& name);
    int SiblingIndex() const;
    Scene* GetScene() const { return scene_; }

    // --- active, tag, layer ------------------------------------------------------------
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    /// Fires Awake/OnEnable/OnDisable on the components whose state this changes.
    void SetActive(bool on);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    /// Sets the layer by name (see Layers); false when the name can't be a layer.
    bool SetLayerByName(const std::string& name);

    // --- components --------------------------------------------------------------------
    /// Creates a component of type T; Awake/OnEnable run at once if the node is active in a
    /// World's scene.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    /// Adds an already made component (the scene loader uses this).
    void Attach(std::shared_ptr<Component> c, bool runHooks = true);
    /// First component of type T (or derived) on this node, destroyed ones excluded.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// First T in this subtree (this node first, then children depth-first).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || ActiveInHierarchy())
            if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

    // --- engine use ----------------------------------------------------------------------
    void SetSceneRecursive(Scene* s);
    void DetachChild(SceneNode* child);
    void DetachComponent(Component* c);
    void SetParentRaw(const std::shared_ptr<SceneNode>& parent) { parent_ = parent; }
    std::vector<std::shared_ptr<SceneNode>>& MutableChildren() { return children_; }
    /// Runs Awake/OnEnable or OnDisable on every component of this subtree whose in-effect
    /// state differs from what the hierarchy now says.
    void RefreshActivation();

private:
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    std::weak_ptr<SceneNode> parent_;
    std::vector<std::shared_ptr<SceneNode>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    std::string tag_ = "Untagged";
    int layer_ = 0;
};

}  // namespace eng
