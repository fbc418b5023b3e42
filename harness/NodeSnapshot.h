#pragma once
// Node snapshots for the QA report, a designer's look at any effect frame by frame: which
// nodes were asked for (globs over node paths and bare names) and what the report says of
// each one.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/World.h"

class NodeSnapshot {
public:
    /// The names from the node's scene root down to the node, joined by "/" ("Board/Jar3").
    /// Names need not be unique; give the nodes you watch names of their own.
    static std::string PathOf(const eng::SceneNode& node);
    /// Glob match of a whole text: '*' stands for any run of characters and '?' for any one
    /// character, neither of them a '/'.
    static bool GlobMatch(std::string_view pattern, std::string_view text);
    /// True when a pattern matches the node's path or its bare name.
    static bool Wanted(const std::vector<std::string>& patterns, const eng::SceneNode& node);
    /// {"path", "active" (in the hierarchy), "position" (world), "rotation" (world, Euler
    /// degrees in the engine's convention, see platform/core/Math.h), "scale" (local)}, numbers
    /// rounded to 1e-6.
    static nlohmann::json Describe(const eng::SceneNode& node);
    /// Every wanted node of the active scene, then of the persistent one, in tree order.
    static nlohmann::json Collect(eng::World& world, const std::vector<std::string>& patterns);
};
