// Fuzzes the prefs reader: any saved bytes read as values or as empty, never a crash; and
// what the store then writes reads back to the same values (written again, the same bytes).

#include <memory>
#include <optional>
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/core/Log.h"
#include "platform/storage/PrefsStore.h"

namespace {

/// Saved bytes in memory, as a file or the browser's storage would hold them.
class Cell final : public eng::PrefsStorage {
public:
    explicit Cell(std::optional<std::string> bytes) : bytes_(std::move(bytes)) {}
    Contents Read(std::uintmax_t maxBytes) const override {
        Contents out;
        if (!bytes_) return out;
        if (bytes_->size() > maxBytes) {
            out.state = Contents::State::Unreadable;
            out.problem = "is too large";
            return out;
        }
        out.state = Contents::State::Read;
        out.bytes = *bytes_;
        return out;
    }
    bool Write(const std::string& bytes, std::string&) override {
        bytes_ = bytes;
        return true;
    }
    std::string Describe() const override { return "fuzz input"; }
    const std::optional<std::string>& Bytes() const { return bytes_; }

private:
    std::optional<std::string> bytes_;
};

// A change and its undoing: the store writes everything it holds, twice.
std::string Rewritten(std::optional<std::string> saved) {
    auto cell = std::make_unique<Cell>(std::move(saved));
    Cell* raw = cell.get();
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
