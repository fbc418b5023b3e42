#pragma once
// Forgetting the player's progress: the stage reached, the coins and every stage's stars.

#include "platform/storage/PrefsStore.h"

/// Deletes the stage number, the total of coins and every "Stars.N" key from `store`, in one
/// write; everything else (the sound, music and haptics switches among it) stays. Returns
/// whether the store saved it (a store that cannot write keeps the reset in memory).
bool ResetProgress(eng::PrefsStore& store);
