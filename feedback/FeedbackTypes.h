#pragma once
// Registers the feedback components (switches, pause, sounds, settings panel) for scene files.

namespace eng {
class ComponentRegistry;
}

void RegisterFeedbackComponents(eng::ComponentRegistry& registry);
