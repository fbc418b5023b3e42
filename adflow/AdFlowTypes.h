#pragma once
// Registers the ad flow's component types for scene files.

namespace eng {
class ComponentRegistry;
}

void RegisterAdFlowComponents(eng::ComponentRegistry& registry);
