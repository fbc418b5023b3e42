/*
 * Answers attribution calls inside the process and records each one. GetClient returns one
 * numbered client per key; a client's Connect works out its result at once but hands delivery to
 * SdkAnswerQueue, whose callback settles the record entry and then publishes to listeners. The
 * clients share one connect counter with the SDK.
 */
#include "platform/attribution/LocalAttributionSdk.h"

#include "platform/attribution/AttributionService.h"
#include "platform/scene/World.h"
#include "platform/sdk/SdkAnswerQueue.h"
#include "platform/sdk/SdkCallRecord.h"

namespace eng {

namespace {
constexpr const char* kConfiguredFailure = "set to fail (ATTRIBUTION_LOCAL_FAIL)";
}

class LocalAttributionSdk::Client final
    : public IAttributionClient,
      public std::enable_shared_from_this<LocalAttributionSdk::Client> {
public:
    Client(World& world, const SdkSettings& settings, int number, bool hasKey,
           std::shared_ptr<int> connects)
        : world_(world),
          settings_(settings),
          number_(number),
          hasKey_(hasKey),
          connects_(std::move(connects)) {}

    void Connect() override {
        // Counted before the outcome is known, so connects that end in an error are included.
        ++*connects_;
        int id = world_.Service<SdkCallRecord>().Add(AttributionService::kInfo.name, "Connect",
                                                     {{"client", number_}});
        AttributionConnectResult result;
        // The configured failure is tested first, so it is the error given even when the key is
        // empty as well. A result counts as connected exactly when no error was set.
        if (settings_.Fails("Connect"))
            result.error = kConfiguredFailure;
        else if (!hasKey_)
            result.error = "no API key";
        result.connected = result.error.empty();
        // The client stays alive until its answer is out, like a request in flight.
        world_.Service<SdkAnswerQueue>().After(
            settings_.answerFrames, [self = shared_from_this(), id, result] {
                // The record entry is settled before listeners run, so a listener comes after the
                // bookkeeping for its own call.
                self->world_.Service<SdkCallRecord>().Settle(id, result.connected, result.error);
                self->onConnectResult_.Publish(result);
            });
    }

    EventStream<AttributionConnectResult>& OnConnectResult() override { return onConnectResult_; }

private:
    World& world_;
    SdkSettings settings_;  // a copy: a client may outlive its SDK
    int number_;
    bool hasKey_;
    // Shared ownership keeps the counter valid for a client that outlives its SDK.
    std::shared_ptr<int> connects_;
    EventStream<AttributionConnectResult> onConnectResult_;
};

LocalAttributionSdk::LocalAttributionSdk(World& world, SdkSettings settings)
    : world_(world), settings_(std::move(settings)) {}

std::shared_ptr<IAttributionClient> LocalAttributionSdk::GetClient(const std::string& apiKey) {
    auto& record = world_.Service<SdkCallRecord>();
    nlohmann::json detail = {{"key", SdkCallRecord::DescribeSecret(apiKey)}};
    // A configured failure returns before any client is made, so it uses up no number and its
    // record entry carries none.
    if (settings_.Fails("GetClient")) {
        record.AddAnswered(AttributionService::kInfo.name, "GetClient", detail, false,
                           kConfiguredFailure);
        return nullptr;
    }
    std::shared_ptr<Client> client;
    int number = 0;
    for (size_t i = 0; i < clients_.size() && !client; ++i)
        if (clients_[i].first == apiKey) {
            client = clients_[i].second;
            number = static_cast<int>(i) + 1;
        }
    if (!client) {
        number = static_cast<int>(clients_.size()) + 1;
        client = std::make_shared<Client>(world_, settings_, number, !apiKey.empty(), connects_);
        clients_.emplace_back(apiKey, client);
    }
    detail["client"] = number;
    record.AddAnswered(AttributionService::kInfo.name, "GetClient", detail);
    return client;
}

const std::string& LocalAttributionSdk::ClientKey(int number) const {
    static const std::string none;
    // Numbers start at 1, so 1 reads clients_[0], while 0, negatives and numbers past the end give
    // the empty string. The returned reference points into clients_, so don't hold it across a
    // GetClient call that may add a client.
    if (number < 1 || static_cast<size_t>(number) > clients_.size()) return none;
    return clients_[static_cast<size_t>(number) - 1].first;
}

}  // namespace eng
