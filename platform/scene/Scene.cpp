/*
 * Keeps a scene's root list, and adding a root also points its whole subtree at the scene.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

namespace eng {

SceneNode* Scene::Find(const std::string& name) const {
    for (auto& r : roots_)
        if (auto* f = r->FindInSubtree(name)) return f;
    return nullptr;
}

void Scene::AddRoot(std::shared_ptr<SceneNode> n) {
    n->SetSceneRecursive(this);
    roots_.push_back(std::move(n));
}

std::shared_ptr<SceneNode> Scene::RemoveRoot(SceneNode* n) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == n; });
    if (it == roots_.end()) return nullptr;
    // Copied before the erase, so the node outlives its removal from the list.
    auto keep = *it;
    roots_.erase(it);
    return keep;
}

}  // namespace eng
