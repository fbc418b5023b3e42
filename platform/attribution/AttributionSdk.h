#pragma once
// The install-attribution SDK as the game sees it: a client for the app's API key that can
// connect, and the answer to each connect. It follows the shape of every outside SDK
// (docs/outside-sdks.md): this interface; LocalAttributionSdk, the stand-in; NoAttributionSdk
// for builds without one; AttributionService, which picks one at start-up from the
// deployment settings (ATTRIBUTION_SDK, ...).

#include <memory>
#include <string>

#include "platform/flow/EventStream.h"

namespace eng {

/// The answer to one Connect.
struct AttributionConnectResult {
    bool connected = false;
    std::string error;  ///< why not, when not connected; never holds the key
};

/// One attribution client (bound to one API key).
class IAttributionClient {
public:
    virtual ~IAttributionClient() = default;
    /// Starts a session with the attribution service. Returns at once; the answer comes on
    /// OnConnectResult in a later frame, on the main thread. The game does not wait for it.
    virtual void Connect() = 0;
    /// One value per Connect, in the order of the calls.
    virtual EventStream<AttributionConnectResult>& OnConnectResult() = 0;
};

/// Entry point of the SDK.
class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    /// The client for `apiKey` (an empty key is passed on as it is; what the SDK makes of it
    /// is its business). May return nullptr.
    virtual std::shared_ptr<IAttributionClient> GetClient(const std::string& apiKey) = 0;
};

/// A build without attribution: there is no client to connect.
class NoAttributionSdk final : public IAttributionSdk {
public:
    std::shared_ptr<IAttributionClient> GetClient(const std::string&) override { return nullptr; }
};

}  // namespace eng
