/*
 * Deletes the player's progress by giving the store a test that picks out the keys to drop.
 */
#include "feedback/ProgressReset.h"

#include <string_view>

#include "framework/GlobalPlayerPrefKey.h"

bool ResetProgress(eng::PrefsStore& store) {
    // Searching backwards from position 0 can match only at the start of the key, so the rfind is
    // a prefix test that covers all stages.
    return store.DeleteWhere([](std::string_view key) {
        return key == GlobalPlayerPrefKey::CurrentStageNum ||
               key == GlobalPlayerPrefKey::TotalCoins ||
               key.rfind(GlobalPlayerPrefKey::StageStarsPrefix, 0) == 0;
    });
}
