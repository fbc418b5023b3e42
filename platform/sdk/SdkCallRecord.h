#pragma once
// The record of every call the game made to an outside SDK (attribution, haptics, ads and
// analytics), in call order, with its answer once it came. Tests read it; the QA
// report writes it out. See docs/outside-sdks.md for the shape every SDK follows.
//
// What goes in: the SDK's name, the operation, the frame of the call, a description of the
// arguments (`detail`) and the outcome. Keys and ids never go in as they are: an
// implementation records DescribeSecret(value) instead. The record keeps at most kMaxCalls
// calls; later ones are counted, not kept.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class World;

enum class SdkOutcome {
    Pending,    ///< asked; its answer has not come yet
    Succeeded,  ///< answered: it worked
    Failed,     ///< answered: it did not (see SdkCall::error)
};

/// "pending", "ok", "failed".
const char* SdkOutcomeName(SdkOutcome outcome);

struct SdkCall {
    int id = 0;             ///< from 1, in call order over every SDK
    std::string sdk;        ///< "attribution", "haptics", ...
    std::string call;       ///< the operation as the report names it ("Connect", "heavy")
    int64_t frame = 0;      ///< the World's frame count when it was called
    nlohmann::json detail;  ///< what the report shows of the arguments (an object or null)
    SdkOutcome outcome = SdkOutcome::Pending;
    int64_t answerFrame = -1;  ///< frame count when the answer came; -1 while pending
    std::string error;         ///< why it failed; never holds a key or an id
};

/// A World service: World::Service<SdkCallRecord>().
class SdkCallRecord {
public:
    static constexpr size_t kMaxCalls = 10000;

    explicit SdkCallRecord(World& world);

    /// Notes a call made now, pending its answer; returns its id (0 once the record is full).
    int Add(std::string_view sdk, std::string_view call, nlohmann::json detail = nullptr);
    /// Notes a call that answers at once (a synchronous operation).
    int AddAnswered(std::string_view sdk, std::string_view call, nlohmann::json detail = nullptr,
                    bool ok = true, std::string error = {});
    /// The answer of call `id`, in the current frame. Unknown ids and calls that were answered
    /// already are left as they are.
    void Settle(int id, bool ok, std::string error = {});

    const std::vector<SdkCall>& Calls() const { return calls_; }
    /// The call with that id, or nullptr.
    const SdkCall* Find(int id) const;
    /// The calls of one SDK, in order (optionally only one operation).
    std::vector<SdkCall> CallsOf(std::string_view sdk, std::string_view call = {}) const;
    /// Calls that came after the record was full.
    size_t Dropped() const { return dropped_; }

    /// One SDK's calls for the QA report, one object per call:
    ///   {"call": "Connect", "frame": 3, <detail's fields>, "outcome": "ok", "answerFrame": 33,
    ///    "error": "..." (failed calls only)}
    nlohmann::json Report(std::string_view sdk) const;

    /// How a key or id appears in the record: "not set", or "set (N characters)".
    static std::string DescribeSecret(std::string_view value);

private:
    World& world_;
    std::vector<SdkCall> calls_;
    size_t dropped_ = 0;
};

}  // namespace eng
