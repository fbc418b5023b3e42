#pragma once
// The analytics SDK as the game sees it: initialisation, design events (a name, optionally
// with a number) and remotely configured values that arrive some time after start. It follows
// the shape of every outside SDK (docs/outside-sdks.md): this interface; LocalAnalyticsSdk,
// the stand-in; NoAnalyticsSdk for builds without analytics; AnalyticsSdkService, which picks
// one at start-up from the deployment settings (ANALYTICS_SDK, ...).

#include <string>

#include "platform/flow/EventStream.h"

namespace eng {

class IAnalyticsSdk {
public:
    virtual ~IAnalyticsSdk() = default;

    /// Sets the SDK up; events are accepted from then on. Remote values are fetched from here
    /// on and announced on OnRemoteConfigsUpdated in a later frame, if they come at all.
    virtual void Initialize() = 0;
    /// Sends the design event `eventId` ("Clear:0012"); nothing is answered.
    virtual void NewDesignEvent(const std::string& eventId) = 0;
    /// As above, with a number.
    virtual void NewDesignEvent(const std::string& eventId, float value) = 0;
    /// Whether remote values have arrived.
    virtual bool IsRemoteConfigsReady() = 0;
    /// The remote value of `key` as text, or `defaultValue` when there is none (or none yet).
    virtual std::string GetRemoteConfigsValueAsString(const std::string& key,
                                                      const std::string& defaultValue) = 0;
    /// Published on the main thread each time remote values arrive or change.
    virtual EventStream<void>& OnRemoteConfigsUpdated() = 0;
};

/// A build without analytics: events go nowhere, remote values never arrive.
class NoAnalyticsSdk final : public IAnalyticsSdk {
public:
    void Initialize() override {}
    void NewDesignEvent(const std::string&) override {}
    void NewDesignEvent(const std::string&, float) override {}
    bool IsRemoteConfigsReady() override { return false; }
    std::string GetRemoteConfigsValueAsString(const std::string&,
                                              const std::string& defaultValue) override {
        return defaultValue;
    }
    EventStream<void>& OnRemoteConfigsUpdated() override { return updated_; }

private:
    EventStream<void> updated_;
};

}  // namespace eng
