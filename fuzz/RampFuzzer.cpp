// Fuzzes the stage ramp file parser (levelflow's ParseRamp): any text gives a ramp that keeps
// the ramp's promises or one error naming the file, never a crash. Links the parser's own
// target (level_ramp), not the level flow.

#include <string>

#include "fuzz/FuzzInput.h"
#include "levelflow/Ramp.h"

namespace {

void Check(const RampParseResult& r) {
    if (!r.ramp) {
        if (r.error.rfind("fuzz.json: ", 0) != 0) fuzz::Broken("an error not naming the file");
        return;
    }
    const auto& stages = r.ramp->stages;
    if (stages.empty() || stages.front().from != 1) fuzz::Broken("a ramp not starting at 1");
    for (size_t i = 0; i < stages.size(); ++i) {
        if (i > 0 && stages[i].from <= stages[i - 1].from) fuzz::Broken("stages not sorted");
        if (stages[i].types < 2 || stages[i].spares < 0 || stages[i].orders < 0)
            fuzz::Broken("a stage that cannot be dealt");
    }
    (void)r.ramp->ForStage(0);
    (void)r.ramp->ForStage(1 << 30);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::AsText(data, size);
    Check(ParseRamp(text, RampLimits{}, "fuzz.json"));
    Check(ParseRamp(text, RampLimits{12, 14}, "fuzz.json"));  // the shipped scene's looks, jars
    return 0;
}
