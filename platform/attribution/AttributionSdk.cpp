/*
 * Keeps attribution calls in memory instead of contacting a service. GetClient hands out one
 * client per distinct key, and both it and a client's Connect append to the SDK's shared calls_
 * list, which ConnectCount and Report read back. A client holds a plain reference to its SDK, so
 * Connect needs that SDK to be still alive.
 */
#include "platform/attribution/AttributionSdk.h"

namespace eng {

class LocalAttributionSdk::Client : public IAttributionClient {
public:
    Client(LocalAttributionSdk& sdk, int number, std::string key)
        : sdk_(sdk), number_(number), key_(std::move(key)) {}
    void Connect() override {
        sdk_.calls_.push_back({AttributionCall::Kind::Connect, number_, key_});
    }

private:
    // The SDK owns its clients, so it outlives every call through them.
    LocalAttributionSdk& sdk_;
    int number_;
    std::string key_;
};

std::shared_ptr<IAttributionClient> LocalAttributionSdk::GetClient(const std::string& apiKey) {
    std::shared_ptr<Client> client;
    int number = 0;
    // Numbers follow the order of first ask, counted from 1: asks for "a", "b", "a" give 1, 2, 1.
    for (size_t i = 0; i < clients_.size(); ++i)
        if (clients_[i].first == apiKey) {
            client = clients_[i].second;
            number = static_cast<int>(i) + 1;
        }
    if (!client) {
        number = static_cast<int>(clients_.size()) + 1;
        client = std::make_shared<Client>(*this, number, apiKey);
        clients_.emplace_back(apiKey, client);
    }
    calls_.push_back({AttributionCall::Kind::GetClient, number, apiKey});
    return client;
}

int LocalAttributionSdk::ConnectCount() const {
    int n = 0;
    for (auto& c : calls_)
        if (c.kind == AttributionCall::Kind::Connect) ++n;
    return n;
}

nlohmann::json LocalAttributionSdk::Report() const {
    nlohmann::json out = nlohmann::json::array();
    for (auto& c : calls_) {
        nlohmann::json e{
            {"call", c.kind == AttributionCall::Kind::GetClient ? "GetClient" : "Connect"},
            {"client", c.client}};
        // The report gives only the key's length: "abcd" becomes "set (4 characters)".
        if (c.kind == AttributionCall::Kind::GetClient)
            e["key"] = c.apiKey.empty()
                           ? std::string("not set")
                           : "set (" + std::to_string(c.apiKey.size()) + " characters)";
        out.push_back(std::move(e));
    }
    return out;
}

AttributionService::AttributionService(World&) : sdk_(std::make_shared<LocalAttributionSdk>()) {}

void AttributionService::SetSdk(std::shared_ptr<IAttributionSdk> sdk) {
    // A null argument installs a fresh local SDK with an empty call list, so sdk_ is never null.
    sdk_ = sdk ? std::move(sdk) : std::make_shared<LocalAttributionSdk>();
}

}  // namespace eng
