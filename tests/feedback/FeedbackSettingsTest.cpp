// The switches as the store holds them: what a damaged or foreign value reads as.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "feedback/FeedbackSettings.h"
#include "tests/support/MemoryPrefsStorage.h"

using Switch = FeedbackSettings::Switch;

namespace {

// One saved file's raw text and what the sound switch must read as from it.
struct Stored {
    const char* name;
    const char* json;  ///< the saved file's whole text
    bool soundOn;
};

class SwitchReads : public ::testing::TestWithParam<Stored> {};

// Only the integer 0 turns the switch off. A float 0.0, the text "0", false and a file that does
// not parse all read as on, the same answer as an absent key.
TEST_P(SwitchReads, OnUnlessAnIntZeroIsStored) {
    // The cell is filled before the store is built over it, so the store finds the text however
    // early it reads.
    auto cell = std::make_shared<testsupport::MemoryPrefsStorage::Cell>();
    cell->bytes = GetParam().json;
    eng::PrefsStore store(std::make_unique<testsupport::MemoryPrefsStorage>(cell));
    EXPECT_EQ(FeedbackSettings::Read(store, Switch::Sound), GetParam().soundOn);
    // No case stores a music value, so a zero stored for sound must not switch music off too.
    EXPECT_TRUE(FeedbackSettings::Read(store, Switch::Music)) << "absent: on";
}

INSTANTIATE_TEST_SUITE_P(Values, SwitchReads,
                         ::testing::Values(Stored{"Absent", "{}", true},
                                           Stored{"Off", R"({"SoundOn": 0})", false},
                                           Stored{"On", R"({"SoundOn": 1})", true},
                                           Stored{"AnyOtherInt", R"({"SoundOn": 7})", true},
                                           Stored{"AFloat", R"({"SoundOn": 0.0})", true},
                                           Stored{"AString", R"({"SoundOn": "0"})", true},
                                           Stored{"ABool", R"({"SoundOn": false})", true},
                                           Stored{"ABrokenFile", R"({"SoundOn": 0)", true}),
                         [](const ::testing::TestParamInfo<Stored>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
