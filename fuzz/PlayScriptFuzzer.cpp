// Fuzzes the harness's input-script parser (the --input file): any text gives events that
// keep the script's promises, or none with a reason.

#include <string>

#include "fuzz/FuzzInput.h"
#include "harness/PlayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto events = ParsePlayScript(fuzz::AsText(data, size), error);
    if (!events) {
        if (error.empty()) fuzz::Broken("a refused script came without a reason");
        return 0;
    }
    int last = 1;
    for (const ScriptEvent& e : *events) {
        if (e.frame < last) fuzz::Broken("events not sorted by frame");
        last = e.frame;
        if (e.kind == ScriptEvent::Kind::Tap && e.container < 1) fuzz::Broken("tap below 1");
        if (e.kind == ScriptEvent::Kind::Key && e.key == eng::Key::None) fuzz::Broken("no key");
        if (e.kind == ScriptEvent::Kind::Button && e.button.empty()) fuzz::Broken("no button");
    }
    return 0;
}
