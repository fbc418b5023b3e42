#pragma once
// How a customer in the queue feels. It only changes how the customer leaves: an angry one
// pushes an invisible wheelbarrow off instead of walking.

enum class EmotionState : int {
    Normal = 0,
    Angry = 1,
};
