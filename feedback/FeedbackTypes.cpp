/*
 * Binds the feedback component classes to the names by which scene files refer to them. A
 * component added to this folder needs a line here before a scene can create it, and renaming a
 * string breaks scenes that use it.
 */
#include "feedback/FeedbackTypes.h"

#include "feedback/FeedbackPlayer.h"
#include "feedback/FeedbackSettings.h"
#include "feedback/GamePause.h"
#include "feedback/LevelFeedback.h"
#include "feedback/SettingsPanel.h"
#include "platform/serialize/ComponentRegistry.h"

void RegisterFeedbackComponents(eng::ComponentRegistry& registry) {
    registry.Register<FeedbackSettings>("FeedbackSettings");
    registry.Register<GamePause>("GamePause");
    registry.Register<FeedbackPlayer>("FeedbackPlayer");
    registry.Register<LevelFeedback>("LevelFeedback");
    registry.Register<SettingsPanel>("SettingsPanel");
}
