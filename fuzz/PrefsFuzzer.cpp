// Fuzzes the prefs reader: any saved bytes read as values or as empty, never a crash; and
// what the store then writes reads back to the same values (written again, the same bytes).

#include <memory>
#include <optional>
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/core/Log.h"
#include "platform/storage/PrefsStore.h"
#include "platform/storage/SessionPrefsStorage.h"

namespace {

// A change and its undoing: the store writes everything it holds, twice.
std::string Rewritten(std::optional<std::string> saved) {
    // Saved bytes in memory, as a file or the browser's storage would hold them.
    auto cell = std::make_unique<eng::SessionPrefsStorage>(std::move(saved));
    eng::SessionPrefsStorage* raw = cell.get();
    eng::PrefsStore store(std::move(cell));
    store.GetInt("Ingame");
    store.GetFloat("Volume");
    store.GetString("Name");
    store.SetInt("fuzz.probe", 1);
    store.DeleteKey("fuzz.probe");
    return raw->Bytes().value_or("");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Log::SetEnabled(false);
    const std::string first = Rewritten(fuzz::AsText(data, size));
    const std::string second = Rewritten(first);
    if (first != second) fuzz::Broken("saved values do not read back as they were written");
    return 0;
}
