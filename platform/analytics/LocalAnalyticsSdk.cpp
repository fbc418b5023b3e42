/*
 * Answers the game's analytics calls locally, writing design events to a size-bounded file and
 * serving remote values from a JSON resource. Read turns the deployment settings into the
 * LocalAnalyticsSettings the SDK is built with. A successful Initialize lets events through and
 * starts a single delayed fetch, whose callback fills values_, sets fetched_ and then publishes
 * the update. The event overloads meet in Send, which hands a line to Append and records the
 * outcome.
 */
#include "platform/analytics/LocalAnalyticsSdk.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/analytics/AnalyticsSdkService.h"
#include "platform/core/Log.h"
#include "platform/scene/World.h"
#include "platform/sdk/SdkAnswerQueue.h"
#include "platform/sdk/SdkCallRecord.h"
#include "platform/settings/DeploymentSettings.h"
#include "platform/storage/PrefsStore.h"
#include "platform/storage/ResourceStore.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

constexpr const char* kConfiguredFailure = "set to fail (ANALYTICS_LOCAL_FAIL)";
constexpr const char* kEventsFileName = "analytics-events.jsonl";
constexpr const char* kOldEventsFileName = "analytics-events.old.jsonl";

// Takes "never" or one to four digits within range: "0060" passes as 60, "0" and "-5" do not. The
// length limit also keeps strtol far from overflow.
bool IsRemoteFrames(std::string_view v) {
    if (v == "never") return true;
    if (v.empty() || v.size() > 4) return false;
    for (char c : v)
        if (c < '0' || c > '9') return false;
    long n = std::strtol(std::string(v).c_str(), nullptr, 10);
    return n >= 1 && n <= SdkSettings::kMaxAnswerFrames;
}

// With neither "/" nor "." let through, the name stays a single path segment once it is joined to
// "settings/".
bool IsPlainName(std::string_view v) {
    if (v.empty() || v.size() > 64) return false;
    for (char c : v)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_'))
            return false;
    return true;
}

const std::string& Name() {
    static const std::string name(AnalyticsSdkService::kInfo.name);
    return name;
}

}  // namespace

LocalAnalyticsSettings LocalAnalyticsSettings::Read(const SdkSettings& sdk) {
    LocalAnalyticsSettings s;
    s.sdk = sdk;
    const std::string& frames =
        DeploymentSettings::GetOptional("ANALYTICS_LOCAL_REMOTE_FRAMES", IsRemoteFrames);
    // "never" has to be tested first, since strtol would turn it into 0 frames. An empty string
    // leaves the default of 60 in place.
    if (frames == "never")
        s.remoteFrames.reset();
    else if (!frames.empty())
        s.remoteFrames = static_cast<int>(std::strtol(frames.c_str(), nullptr, 10));
    const std::string& values =
        DeploymentSettings::GetOptional("ANALYTICS_LOCAL_REMOTE_VALUES", IsPlainName);
    if (!values.empty()) s.remoteValues = values;
    s.eventsFile = DefaultEventsFile();
    return s;
}

fs::path LocalAnalyticsSettings::DefaultEventsFile() {
    const fs::path& prefs = PrefsStore::Default().Path();
    // Without this return the join below would give a bare file name, and events would land in the
    // working directory.
    if (prefs.empty()) return {};
    return prefs.parent_path() / kEventsFileName;
}

LocalAnalyticsSdk::LocalAnalyticsSdk(World& world, LocalAnalyticsSettings settings)
    : world_(world), settings_(std::move(settings)) {}

LocalAnalyticsSdk::~LocalAnalyticsSdk() {
    *alive_ = false;
}

void LocalAnalyticsSdk::Initialize() {
    auto& record = world_.Service<SdkCallRecord>();
    // A configured failure returns before initialized_ is set, so later events are refused too and
    // no fetch is started.
    if (settings_.sdk.Fails("Initialize")) {
        record.AddAnswered(Name(), "Initialize", nullptr, false, kConfiguredFailure);
        return;
    }
    record.AddAnswered(Name(), "Initialize");
    const bool first = !initialized_;
    initialized_ = true;
    if (!first) return;  // one fetch per start, as the real SDK does
    int id = record.Add(Name(), "FetchRemoteConfigs",
                        {{"values", "settings/" + settings_.remoteValues}});
    if (!settings_.remoteFrames) return;  // set never to arrive: the call stays pending
    // The queue can outlive this SDK, so the callback holds only a weak_ptr to alive_ and must
    // test it before touching any member, world_ included.
    world_.Service<SdkAnswerQueue>().After(
        *settings_.remoteFrames, [this, id, alive = std::weak_ptr<bool>(alive_)] {
            if (alive.expired()) return;
            auto& r = world_.Service<SdkCallRecord>();
            // Tested on arrival rather than in Initialize, so a configured failure also takes the
            // full wait.
            if (settings_.sdk.Fails("FetchRemoteConfigs")) {
                r.Settle(id, false, kConfiguredFailure);
                return;
            }
            std::string why;
            auto asset = std::dynamic_pointer_cast<JsonAsset>(ResourceStore::Default().Load(
                "settings/" + settings_.remoteValues, AssetKind::Json, &why));
            // The cast gives null both for a failed load and for an asset of another type; in the
            // second case `why` may be empty, hence the fallback text.
            if (!asset || !asset->Document().is_object()) {
                r.Settle(id, false,
                         asset ? "the remote values are not a JSON object"
                               : (why.empty() ? "no remote values file" : why));
                return;
            }
            values_.clear();
            // Strings skip dump() because it would add quotes: "abc" stays abc, while 5 becomes 5
            // and true becomes true.
            for (auto it = asset->Document().begin(); it != asset->Document().end(); ++it)
                values_[it.key()] =
                    it.value().is_string() ? it.value().get<std::string>() : it.value().dump();
            // Set before Publish, so a subscriber that asks for values inside its handler already
            // gets the new ones.
            fetched_ = true;
            r.Settle(id, true);
            r.AddAnswered(Name(), "OnRemoteConfigsUpdated",
                          {{"count", static_cast<int>(values_.size())}});
            updated_.Publish();
        });
}

void LocalAnalyticsSdk::NewDesignEvent(const std::string& eventId) {
    Send(eventId, std::nullopt);
}

void LocalAnalyticsSdk::NewDesignEvent(const std::string& eventId, float value) {
    Send(eventId, value);
}

// An empty `error` at the end means success. A configured failure is tested before initialisation,
// so its reason wins when both apply. `value` is optional so that an event sent with 0 still
// differs from one sent without a number.
void LocalAnalyticsSdk::Send(const std::string& eventId, std::optional<float> value) {
    nlohmann::json detail = {{"event", eventId}};
    if (value) detail["value"] = *value;
    std::string error;
    if (settings_.sdk.Fails("NewDesignEvent")) {
        error = kConfiguredFailure;
    } else if (!initialized_) {
        error = "not initialised";
    } else {
        nlohmann::json line = {{"frame", world_.GetTime().frameCount},
                               {"time", world_.GetTime().time},
                               {"event", eventId}};
        if (value) line["value"] = *value;
        // Event names come from the game; a name that is not UTF-8 is written replaced, not
        // refused, so the line stays readable JSON.
        Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), error);
    }
    world_.Service<SdkCallRecord>().AddAnswered(Name(), "NewDesignEvent", detail, error.empty(),
                                                error);
}

// Leaves `error` untouched on success, which Send relies on. With no events file configured, that
// counts as success.
bool LocalAnalyticsSdk::Append(const std::string& line, std::string& error) {
    const fs::path& file = settings_.eventsFile;
    if (file.empty()) return true;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // Rotated before the line would take the file past the bound, so it never does; when the
    // rotation fails, nothing more is appended (said once) until one succeeds.
    auto size = fs::file_size(file, ec);
    // A missing file makes file_size set `ec`, which skips rotation and lets the open below create
    // it. The 1 is the newline: at 1048500 bytes a 75-character line ends exactly on the 1048576
    // bound and is appended, a 76-character one rotates first.
    if (!ec && size + line.size() + 1 > kMaxEventsFileBytes) {
        const fs::path old = file.parent_path() / kOldEventsFileName;
        fs::rename(file, old, ec);
        if (ec) {
            if (!rotationFailureLogged_)
                Log::Warning("analytics: " + file.string() + " is full (" + std::to_string(size) +
                             " bytes) and could not be moved to " + old.string() + " (" +
                             ec.message() + "): events are no longer written to it");
            rotationFailureLogged_ = true;
            error = "the events file is full and could not be rotated";
            return false;
        }
        rotationFailureLogged_ = false;
    }
    // Binary mode keeps the newline a single byte on every platform, matching the size sum above.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << line << '\n';
    // Flushing here brings out buffered write errors that the destructor would swallow; a failed
    // open is caught by the same test.
    if (!out.flush()) {
        error = "cannot write the events file";
        return false;
    }
    return true;
}

bool LocalAnalyticsSdk::IsRemoteConfigsReady() {
    world_.Service<SdkCallRecord>().AddAnswered(Name(), "IsRemoteConfigsReady",
                                                {{"ready", fetched_}});
    return fetched_;
}

std::string LocalAnalyticsSdk::GetRemoteConfigsValueAsString(const std::string& key,
                                                             const std::string& defaultValue) {
    auto it = fetched_ ? values_.find(key) : values_.end();
    std::string value = it != values_.end() ? it->second : defaultValue;
    // "found" tells a remote value that happens to equal the default from a missing one.
    world_.Service<SdkCallRecord>().AddAnswered(
        Name(), "GetRemoteConfigsValueAsString",
        {{"key", key}, {"value", value}, {"found", it != values_.end()}});
    return value;
}

}  // namespace eng
