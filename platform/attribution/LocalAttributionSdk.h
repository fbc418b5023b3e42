#pragma once
// The attribution SDK's stand-in: it behaves like the vendor's SDK as far as the game can
// tell, and nothing leaves the process. GetClient answers at once (one client per key);
// Connect answers on OnConnectResult a few frames later (ATTRIBUTION_LOCAL_ANSWER_FRAMES),
// connected unless the key is empty or Connect is set to fail (ATTRIBUTION_LOCAL_FAIL,
// operation names "GetClient" and "Connect"). Every call goes into the World's SdkCallRecord
// as "attribution", the key described, never written.

#include <memory>
#include <string>
#include <vector>

#include "platform/attribution/AttributionSdk.h"
#include "platform/sdk/SdkSettings.h"

namespace eng {

class World;

class LocalAttributionSdk final : public IAttributionSdk {
public:
    /// `world` must outlive the SDK and its clients.
    explicit LocalAttributionSdk(World& world, SdkSettings settings = {});

    /// The client for the key (made on the first ask), or nullptr when GetClient is set to fail.
    std::shared_ptr<IAttributionClient> GetClient(const std::string& apiKey) override;

    /// How many Connect calls reached any of its clients.
    int ConnectCount() const { return *connects_; }
    /// The key client `number` (from 1, in order of first ask) is bound to; "" for none.
    /// Kept in memory for tests only; the record and the report never hold it.
    const std::string& ClientKey(int number) const;

private:
    class Client;
    World& world_;
    SdkSettings settings_;
    std::shared_ptr<int> connects_ = std::make_shared<int>(0);
    std::vector<std::pair<std::string, std::shared_ptr<Client>>> clients_;
};

}  // namespace eng
