/*
 * Keeps SDK calls in the order they were made and fills in each answer when it arrives. Add
 * appends a pending entry and hands back an id, which Settle later uses to find and close that
 * entry; the lookups and the report only read the list. Nothing is ever removed, so an id stays
 * tied to its entry.
 */
#include "platform/sdk/SdkCallRecord.h"

#include "platform/scene/World.h"

namespace eng {

const char* SdkOutcomeName(SdkOutcome outcome) {
    switch (outcome) {
        case SdkOutcome::Pending:
            return "pending";
        case SdkOutcome::Succeeded:
            return "ok";
        case SdkOutcome::Failed:
            return "failed";
    }
    return "?";
}

SdkCallRecord::SdkCallRecord(World& world) : world_(world) {}

int SdkCallRecord::Add(std::string_view sdk, std::string_view call, nlohmann::json detail) {
    // A full record gives out 0, an id that Settle and Find both reject, so AddAnswered can pass
    // it on unchecked.
    if (calls_.size() >= kMaxCalls) {
        ++dropped_;
        return 0;
    }
    SdkCall c;
    // The id is the index plus one: the first call gets 1 and sits at calls_[0].
    c.id = static_cast<int>(calls_.size()) + 1;
    c.sdk = sdk;
    c.call = call;
    c.frame = world_.GetTime().frameCount;
    c.detail = std::move(detail);
    calls_.push_back(std::move(c));
    return calls_.back().id;
}

int SdkCallRecord::AddAnswered(std::string_view sdk, std::string_view call, nlohmann::json detail,
                               bool ok, std::string error) {
    int id = Add(sdk, call, std::move(detail));
    Settle(id, ok, std::move(error));
    return id;
}

void SdkCallRecord::Settle(int id, bool ok, std::string error) {
    if (id < 1 || static_cast<size_t>(id) > calls_.size()) return;
    SdkCall& c = calls_[static_cast<size_t>(id) - 1];
    if (c.outcome != SdkOutcome::Pending) return;
    c.outcome = ok ? SdkOutcome::Succeeded : SdkOutcome::Failed;
    c.answerFrame = world_.GetTime().frameCount;
    if (!ok) c.error = std::move(error);
}

// The pointer leads into calls_, so a later Add may move the entries and leave it dangling.
const SdkCall* SdkCallRecord::Find(int id) const {
    if (id < 1 || static_cast<size_t>(id) > calls_.size()) return nullptr;
    return &calls_[static_cast<size_t>(id) - 1];
}

std::vector<SdkCall> SdkCallRecord::CallsOf(std::string_view sdk, std::string_view call) const {
    std::vector<SdkCall> out;
    for (const auto& c : calls_)
        if (c.sdk == sdk && (call.empty() || c.call == call)) out.push_back(c);
    return out;
}

nlohmann::json SdkCallRecord::Report(std::string_view sdk) const {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& c : calls_) {
        if (c.sdk != sdk) continue;
        nlohmann::json e = {{"call", c.call}, {"frame", c.frame}};
        if (c.detail.is_object())
            for (auto it = c.detail.begin(); it != c.detail.end(); ++it) e[it.key()] = it.value();
        // Set after the detail fields are copied in, so a detail key named outcome cannot hide the
        // real one.
        e["outcome"] = SdkOutcomeName(c.outcome);
        if (c.outcome != SdkOutcome::Pending) e["answerFrame"] = c.answerFrame;
        if (c.outcome == SdkOutcome::Failed) e["error"] = c.error;
        out.push_back(std::move(e));
    }
    return out;
}

std::string SdkCallRecord::DescribeSecret(std::string_view value) {
    return value.empty() ? std::string("not set")
                         : "set (" + std::to_string(value.size()) + " characters)";
}

}  // namespace eng
