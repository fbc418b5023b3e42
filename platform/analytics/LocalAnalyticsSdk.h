#pragma once
// The analytics SDK's stand-in: it behaves like an analytics SDK with remote configuration as
// far as the game can tell, and nothing leaves the machine. Every call goes into the World's
// SdkCallRecord as "analytics", so the QA report shows each design event.
//
//  - Initialize answers at once; events sent before it fail ("not initialised").
//  - Design events are also appended, one JSON object a line, to the events file:
//      {"frame": 120, "time": 2.0, "event": "Play:0005"}  ("value": 42.0 with a number)
//    The file is analytics-events.jsonl in the player's data folder (the folder of the
//    player's prefs file; none when the prefs live in memory only). Before a line would take
//    it past kMaxEventsFileBytes it is moved to analytics-events.old.jsonl (replacing the
//    older one) and started afresh, so it never grows past the bound. When that move fails
//    the file is left as it is and no more lines are appended (one warning; tried again at
//    each event). A write that fails marks that event's call failed; the game goes on.
//  - Remote values come from the JSON object of the resource settings/NAME (NAME from
//    ANALYTICS_LOCAL_REMOTE_VALUES, default "RemoteConfig": content/settings/RemoteConfig.json;
//    letters, digits, "-" and "_" only, so it can name nothing outside that folder). They
//    arrive ANALYTICS_LOCAL_REMOTE_FRAMES frames after Initialize (default 60, 1 to 3600), or
//    never with "never"; then OnRemoteConfigsUpdated is published. Strings are taken as they
//    are, other JSON values as their JSON text. A missing or broken file, or a fetch set to
//    fail ("FetchRemoteConfigs"), means the values never arrive; the record says why.
//  - ANALYTICS_LOCAL_FAIL names the operations that fail ("Initialize", "NewDesignEvent",
//    "FetchRemoteConfigs", any case, or "*").

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/analytics/AnalyticsSdk.h"
#include "platform/sdk/SdkSettings.h"

namespace eng {

class World;

/// How the stand-in behaves (see the header comment).
struct LocalAnalyticsSettings {
    static constexpr int kDefaultRemoteFrames = 60;
    static constexpr const char* kDefaultRemoteValues = "RemoteConfig";

    SdkSettings sdk;  ///< ANALYTICS_SDK, ANALYTICS_LOCAL_FAIL
    /// Frames from Initialize to the remote values; nullopt: they never come.
    std::optional<int> remoteFrames = kDefaultRemoteFrames;
    /// Resource name under settings/ of the remote values.
    std::string remoteValues = kDefaultRemoteValues;
    /// Where design events are appended; empty: nowhere (the record still has them).
    std::filesystem::path eventsFile;

    /// `sdk` plus the stand-in's own settings (values of the wrong form are ignored with one
    /// warning naming the setting); the events file in the player's data folder.
    static LocalAnalyticsSettings Read(const SdkSettings& sdk);
    /// analytics-events.jsonl beside the default prefs file; empty when prefs are not in a file.
    static std::filesystem::path DefaultEventsFile();
};

class LocalAnalyticsSdk final : public IAnalyticsSdk {
public:
    static constexpr std::uintmax_t kMaxEventsFileBytes = 1u << 20;

    /// `world` must outlive the SDK.
    explicit LocalAnalyticsSdk(World& world, LocalAnalyticsSettings settings = {});
    ~LocalAnalyticsSdk() override;
    LocalAnalyticsSdk(const LocalAnalyticsSdk&) = delete;
    LocalAnalyticsSdk& operator=(const LocalAnalyticsSdk&) = delete;

    void Initialize() override;
    void NewDesignEvent(const std::string& eventId) override;
    void NewDesignEvent(const std::string& eventId, float value) override;
    bool IsRemoteConfigsReady() override;
    std::string GetRemoteConfigsValueAsString(const std::string& key,
                                              const std::string& defaultValue) override;
    EventStream<void>& OnRemoteConfigsUpdated() override { return updated_; }

    bool Initialized() const { return initialized_; }
    const LocalAnalyticsSettings& Settings() const { return settings_; }

private:
    void Send(const std::string& eventId, std::optional<float> value);
    bool Append(const std::string& line, std::string& error);

    World& world_;
    LocalAnalyticsSettings settings_;
    EventStream<void> updated_;
    bool initialized_ = false;
    bool fetched_ = false;
    bool rotationFailureLogged_ = false;  // said once until a rotation succeeds
    std::map<std::string, std::string> values_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace eng
