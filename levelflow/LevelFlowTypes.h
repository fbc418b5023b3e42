#pragma once
// Registers the level flow's component types for scene files.

namespace eng {
class ComponentRegistry;
}

void RegisterLevelFlowComponents(eng::ComponentRegistry& registry);
