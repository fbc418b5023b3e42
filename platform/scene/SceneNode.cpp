/*
 * Implements the node tree: layer names, transforms, parenting and activation. Nodes store local
 * position, rotation and scale; world values are worked out on demand by walking up the weak
 * parent links, so nothing cached can go stale. Owning pointers run downward, from a scene's roots
 * or a parent's child list. Changes of activity or components inside a scene pass through the
 * current World, which runs the hooks.
 */
#include "platform/scene/SceneNode.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/scene/World.h"

namespace eng {

// --- layers ------------------------------------------------------------------------------

namespace {
// Built on first use and shared by the whole process. Slots 3, 6 and 7 start unnamed and are not
// handed out by NameToLayer.
std::array<std::string, 32>& LayerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

// A lookup that also registers: an unknown name takes the first empty slot from 8 up, so the first
// new name gets 8 and the next 9. Returns -1 for an empty name or once slots 8 to 31 are all
// taken.
int Layers::NameToLayer(const std::string& name) {
    if (name.empty()) return -1;
    auto& names = LayerNames();
    for (int i = 0; i < 32; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    for (int i = 8; i < 32; ++i)
        if (names[static_cast<size_t>(i)].empty()) {
            names[static_cast<size_t>(i)] = name;
            return i;
        }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return LayerNames()[static_cast<size_t>(layer)];
}

// --- node --------------------------------------------------------------------------------

namespace {
// A scale this close to zero leaves no usable inverse along its axis.
constexpr float kVanishedScale = 1e-12f;

bool AllFinite(const Mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

float OneIfVanished(float s) {
    return std::abs(s) < kVanishedScale ? 1.0f : s;
}

// Local scale that shows `world` under a parent of world scale `parent`, per axis. An axis the
// parent has scaled to nothing cannot show any size: the child keeps its world size there as
// its local one, so it has that size again once the parent is back to full scale.
float KeptScale(float world, float parent) {
    // World scale 2 under a parent of 4 gives 0.5; under a parent of 0 the divisor becomes 1 and
    // the result is 2. The finite check catches overflow, such as 1e30 / 1e-10, which does not fit
    // in a float.
    float local = world / OneIfVanished(parent);
    return std::isfinite(local) ? local : world;
}
}  // namespace

namespace {
// Main thread only, like the scene graph, but tests also build nodes on helper threads.
std::atomic<int64_t> liveNodes{0};
}  // namespace

SceneNode::SceneNode(std::string name) {
    SetName(std::move(name));
    liveNodes.fetch_add(1, std::memory_order_relaxed);
}
SceneNode::~SceneNode() {
    liveNodes.fetch_sub(1, std::memory_order_relaxed);
}

int64_t SceneNode::LiveCount() {
    return liveNodes.load(std::memory_order_relaxed);
}

// Scaling the rotation's columns equals rotation times scale, so a point is scaled first, then
// rotated, then moved.
Mat4 SceneNode::LocalMatrix() const {
    Mat4 m = glm::mat4_cast(localRotation_);
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = Vec4(localPosition_, 1);
    return m;
}

Mat4 SceneNode::LocalToWorld() const {
    Mat4 m = LocalMatrix();
    // Ancestors multiply from the left, so a point passes through this node's matrix first and the
    // root's last.
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) m = p->LocalMatrix() * m;
    return m;
}

Vec3 SceneNode::TransformPoint(const Vec3& local) const {
    return Vec3(LocalToWorld() * Vec4(local, 1));
}
Vec3 SceneNode::InverseTransformPoint(const Vec3& world) const {
    // A zero scale makes the matrix singular and its inverse non-finite. Ordinary chains keep the
    // plain inverse; the slower rebuild below runs just for the rest.
    Mat4 inverse = glm::inverse(LocalToWorld());
    if (!AllFinite(inverse)) {
        // Some node of the chain is scaled to (nearly) nothing: count those axes as scale 1.
        auto safeLocal = [](const SceneNode& n) {
            Mat4 m = glm::mat4_cast(n.localRotation_);
            m[0] *= OneIfVanished(n.localScale_.x);
            m[1] *= OneIfVanished(n.localScale_.y);
            m[2] *= OneIfVanished(n.localScale_.z);
            m[3] = Vec4(n.localPosition_, 1);
            return m;
        };
        Mat4 m = safeLocal(*this);
        for (auto p = parent_.lock(); p; p = p->parent_.lock()) m = safeLocal(*p) * m;
        inverse = glm::inverse(m);
    }
    Vec3 local(inverse * Vec4(world, 1));
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(local[i])) local[i] = 0;  // a world point that was not finite itself
    return local;
}

Vec3 SceneNode::Position() const {
    auto p = parent_.lock();
    // The local position is expressed in the parent's space, so the parent's matrix, not this
    // node's own, maps it to the world.
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void SceneNode::SetPosition(const Vec3& world) {
    auto p = parent_.lock();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

Quat SceneNode::Rotation() const {
    Quat q = localRotation_;
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) q = p->localRotation_ * q;
    // Normalizing removes the rounding drift that a long chain of products builds up.
    return glm::normalize(q);
}

void SceneNode::SetRotation(const Quat& world) {
    auto p = parent_.lock();
    // Cancels the parent's world rotation, so that parent times local gives `world` again.
    localRotation_ = glm::normalize(p ? glm::inverse(p->Rotation()) * world : world);
}

// Multiplies scales per axis and ignores rotations, so under a rotated parent with uneven scale it
// is an approximation.
Vec3 SceneNode::LossyScale() const {
    Vec3 s = localScale_;
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) s *= p->localScale_;
    return s;
}

void SceneNode::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - Position();
    // A target at the node's own position gives no direction, so the rotation stays as it was.
    if (glm::length(d) > 1e-6f) SetRotation(LookRotation(d, up));
}

bool SceneNode::ActiveInHierarchy() const {
    if (!activeSelf_) return false;
    auto p = parent_.lock();
    return p ? p->ActiveInHierarchy() : true;
}

void SceneNode::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    // The flag is set before the refresh, because the hooks' decisions read it through
    // ActiveInHierarchy.
    if (scene_) RefreshActivation();
}

bool SceneNode::SetLayerByName(const std::string& name) {
    int l = Layers::NameToLayer(name);
    if (l < 0) return false;
    layer_ = l;
    return true;
}

SceneNode* SceneNode::Child(int i) const {
    if (i < 0 || i >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(i)].get();
}

SceneNode* SceneNode::FindChild(const std::string& name) const {
    for (auto& c : children_)
        if (!c->IsDestroyed() && c->Name() == name) return c.get();
    return nullptr;
}

SceneNode* SceneNode::FindInSubtree(const std::string& name) {
    if (Name() == name) return this;
    for (auto& c : children_)
        if (auto* f = c->FindInSubtree(name)) return f;
    return nullptr;
}

int SceneNode::SiblingIndex() const {
    auto p = parent_.lock();
    // Roots have no parent, so their place is looked up in the scene's list. A node with neither
    // reports 0.
    const auto* list = p ? &p->children_ : (scene_ ? &scene_->Roots() : nullptr);
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return static_cast<int>(i);
    return 0;
}

bool SceneNode::SetParent(SceneNode* parent, bool keepWorld) {
    // Walks up from the new parent; meeting this node there means the move would make a cycle,
    // including a node parented to itself.
    for (SceneNode* a = parent; a; a = a->Parent())
        if (a == this) return false;
    if (parent == Parent()) return true;

    // World values and activity must be read before relinking, as they depend on the old parent
    // chain.
    Vec3 wp = Position();
    Quat wr = Rotation();
    Vec3 ws = LossyScale();
    bool wasActive = ActiveInHierarchy();

    // Leaving the old list may drop the last owning pointer, so this one keeps the node alive
    // until it is linked again.
    auto self = std::static_pointer_cast<SceneNode>(shared_from_this());
    if (auto old = parent_.lock())
        old->DetachChild(this);
    else if (scene_)
        scene_->RemoveRoot(this);

    if (parent) {
        parent->children_.push_back(self);
        parent_ = std::static_pointer_cast<SceneNode>(parent->shared_from_this());
        // Components find their World registration through the scene, so the whole subtree has to
        // follow the parent's scene.
        if (parent->scene_ != scene_) SetSceneRecursive(parent->scene_);
    } else {
        parent_.reset();
        if (scene_) scene_->AddRoot(self);
    }

    if (keepWorld) {
        // These setters convert through the new parent, so they must run after the link is in
        // place. With keepWorld false the local values stay and the node moves along with its new
        // parent.
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent ? parent->LossyScale() : Vec3(1);
        localScale_ = {KeptScale(ws.x, ps.x), KeptScale(ws.y, ps.y), KeptScale(ws.z, ps.z)};
    }
    // Hooks run last, when links and transform are final, and just if the move changed the node's
    // activity.
    if (scene_ && wasActive != ActiveInHierarchy()) RefreshActivation();
    return true;
}

void SceneNode::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->SetSceneRecursive(s);
}

void SceneNode::DetachChild(SceneNode* child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    // The link is cleared before the erase, which may destroy the child.
    if (it != children_.end()) {
        (*it)->parent_.reset();
        children_.erase(it);
    }
}

void SceneNode::DetachComponent(Component* c) {
    auto it =
        std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
    if (it != components_.end()) components_.erase(it);
}

void SceneNode::Attach(std::shared_ptr<Component> c, bool runHooks) {
    // Set before any hook runs, so that Node() already works inside Awake. Without hooks the
    // component is merely stored, and a later RefreshActivation registers it.
    c->node_ = std::static_pointer_cast<SceneNode>(shared_from_this());
    components_.push_back(c);
    if (runHooks && scene_ && World::HasCurrent()) {
        World::Current().RegisterComponent(c);
        World::Current().UpdateComponentActivation(*c);
    }
}

void SceneNode::RefreshActivation() {
    if (!World::HasCurrent()) return;
    World& w = World::Current();
    auto self = std::static_pointer_cast<SceneNode>(shared_from_this());  // hooks may detach us
    // Iterates over a copy, since a hook may add or remove components and invalidate the live
    // list; the copied pointers also keep the components alive. The children below are copied for
    // the same reason.
    auto comps = components_;
    for (auto& c : comps) {
        // Checked inside the loop because an earlier hook may have destroyed a later component.
        if (c->IsDestroyed()) continue;
        w.RegisterComponent(c);
        w.UpdateComponentActivation(*c);
    }
    auto kids = children_;
    for (auto& k : kids)
        if (!k->IsDestroyed()) k->RefreshActivation();
}

}  // namespace eng
