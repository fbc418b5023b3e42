#pragma once
// The install-attribution SDK as the game sees it: a client for the app's API key that can
// connect. The engine ships a local implementation that only records what it was asked;
// a store build can install the vendor's SDK behind the same two interfaces.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

class World;

/// One attribution client (bound to one API key).
class IAttributionClient {
public:
    virtual ~IAttributionClient() = default;
    /// Starts a session with the attribution service. Nothing is read back; a failure is
    /// not observed by the game.
    virtual void Connect() = 0;
};

/// Entry point of the SDK.
class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    /// The client for `apiKey` (an empty key is passed on as it is; what the SDK makes of it
    /// is its business). May return nullptr.
    virtual std::shared_ptr<IAttributionClient> GetClient(const std::string& apiKey) = 0;
};

/// A call the local SDK received.
struct AttributionCall {
    enum class Kind { GetClient, Connect };
    Kind kind = Kind::GetClient;
    int client = 0;      ///< number of the client (1 for the first key asked for)
    std::string apiKey;  ///< the key the client is bound to; kept in memory only
};

/// Records every call, keeps one client per key and does nothing outside the process.
class LocalAttributionSdk : public IAttributionSdk {
public:
    std::shared_ptr<IAttributionClient> GetClient(const std::string& apiKey) override;

    /// Every call so far, in order.
    const std::vector<AttributionCall>& Calls() const { return calls_; }
    /// How many Connect calls reached any client.
    int ConnectCount() const;
    /// The calls for reports: [{"call": "GetClient", "client": 1, "key": "set (32 characters)"},
    /// {"call": "Connect", "client": 1}, ...]. Keys are described, never written out.
    nlohmann::json Report() const;

private:
    class Client;
    std::vector<AttributionCall> calls_;
    std::vector<std::pair<std::string, std::shared_ptr<Client>>> clients_;
};

/// The World's attribution SDK (World::Service<AttributionService>()): the local recording
/// one unless something installs another.
class AttributionService {
public:
    explicit AttributionService(World& world);

    IAttributionSdk& Sdk() { return *sdk_; }
    /// Replaces the SDK (nullptr puts a fresh local one back).
    void SetSdk(std::shared_ptr<IAttributionSdk> sdk);
    /// The local SDK when that is the one installed, else nullptr (tests, headless report).
    LocalAttributionSdk* Local() { return dynamic_cast<LocalAttributionSdk*>(sdk_.get()); }

private:
    std::shared_ptr<IAttributionSdk> sdk_;
};

}  // namespace eng
