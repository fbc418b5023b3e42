#pragma once
// A loaded scene: a name and its root nodes. The World holds the active scene and one
// persistent scene for nodes marked to survive loads.

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/SceneNode.h"

namespace eng {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    const std::vector<std::shared_ptr<SceneNode>>& Roots() const { return roots_; }
    /// First node with that name anywhere in the scene (depth-first over roots), or nullptr.
    SceneNode* Find(const std::string& name) const;

    // engine use
    void AddRoot(std::shared_ptr<SceneNode> n);
    std::shared_ptr<SceneNode> RemoveRoot(SceneNode* n);

private:
    std::string name_;
    std::vector<std::shared_ptr<SceneNode>> roots_;
};

/// A stored node hierarchy that can be instantiated. Build makes a fresh, unattached subtree
/// with no hooks run; World::Instantiate attaches it and runs the hooks.
class NodeTemplate : public Object {
public:
    virtual std::shared_ptr<SceneNode> Build(World& world) const = 0;
};

}  // namespace eng
