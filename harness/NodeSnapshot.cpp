/*
 * Walks the scene trees and turns the nodes that match a list of globs into JSON entries. Collect
 * starts at the roots of both scenes, Walk goes down parent before children, Wanted decides on
 * each node and Describe writes it. Nothing is kept between calls, so each result shows the tree
 * as it stands at that moment.
 */
#include "harness/NodeSnapshot.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace {

nlohmann::json Numbers(const eng::Vec3& v) {
    auto round = [](float x) {
        // Rounding in double lets 0.1f come out as 0.1 instead of 0.10000000149.
        double r = std::round(static_cast<double>(x) * 1e6) / 1e6;
        return r == 0 ? 0.0 : r;  // no "-0"
    };
    return {round(v.x), round(v.y), round(v.z)};
}

void Walk(const eng::SceneNode& node, const std::vector<std::string>& patterns,
          nlohmann::json& out) {
    // A destroyed node takes its whole subtree out of the result.
    if (node.IsDestroyed()) return;
    if (NodeSnapshot::Wanted(patterns, node)) out.push_back(NodeSnapshot::Describe(node));
    for (const auto& child : node.Children()) Walk(*child, patterns, out);
}

}  // namespace

std::string NodeSnapshot::PathOf(const eng::SceneNode& node) {
    std::string path = node.Name();
    for (const eng::SceneNode* p = node.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

bool NodeSnapshot::GlobMatch(std::string_view pattern, std::string_view text) {
    while (!pattern.empty()) {
        char p = pattern.front();
        if (p == '*') {
            // Try every length the star can take, up to the next '/'.
            std::string_view rest = pattern.substr(1);
            for (size_t i = 0;; ++i) {
                if (GlobMatch(rest, text.substr(i))) return true;
                if (i == text.size() || text[i] == '/') return false;
            }
        }
        if (text.empty()) return false;
        if (p == '?' ? text.front() == '/' : p != text.front()) return false;
        pattern.remove_prefix(1);
        text.remove_prefix(1);
    }
    return text.empty();
}

bool NodeSnapshot::Wanted(const std::vector<std::string>& patterns, const eng::SceneNode& node) {
    std::string path;
    for (const auto& pattern : patterns) {
        if (GlobMatch(pattern, node.Name())) return true;
        // The path is built only once a bare name has failed to match, then reused for the
        // remaining patterns.
        if (path.empty()) path = PathOf(node);
        if (GlobMatch(pattern, path)) return true;
    }
    return false;
}

nlohmann::json NodeSnapshot::Describe(const eng::SceneNode& node) {
    return {{"path", PathOf(node)},
            {"active", node.ActiveInHierarchy()},
            {"position", Numbers(node.Position())},
            {"rotation", Numbers(node.EulerAngles())},
            {"scale", Numbers(node.LocalScale())}};
}

nlohmann::json NodeSnapshot::Collect(eng::World& world, const std::vector<std::string>& patterns) {
    nlohmann::json out = nlohmann::json::array();
    for (eng::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
        for (const auto& root : scene->Roots()) Walk(*root, patterns, out);
    return out;
}
