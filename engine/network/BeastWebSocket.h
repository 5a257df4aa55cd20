#pragma once

#include "engine/network/WebSocket.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// The network WebSocket client, over Boost.Beast. Each connection runs on an I/O thread of
// its own. For wss:// the server's certificate must chain to the system CA store (or to one
// of the extra CA files) and name the host; there is no way to turn that check off.
// Beast and Asio stay inside the .cpp: they are slow to compile.
class BeastWebSocket : public WebSocket {
public:
    struct Settings {
        // Resolving, connecting and both handshakes together; running out reports TimeOut.
        std::chrono::milliseconds connectTimeout{10000};
        // How long close() waits for the peer to answer the close handshake.
        std::chrono::milliseconds closeTimeout{1000};
        // PEM files trusted besides the system store, for a private CA such as a sandbox's.
        // A file that cannot be read fails every wss:// connection with ConnectionFailure.
        std::vector<std::string> extraCaFiles;
    };

    static RefPtr<BeastWebSocket> create();
    static RefPtr<BeastWebSocket> create(Settings settings);
    ~BeastWebSocket() override;

protected:
    explicit BeastWebSocket(Settings settings) : _settings(std::move(settings)) {}

    void startTransport(const WebSocketUrl& url, std::shared_ptr<WebSocketChannel> channel) override;
    void sendOnTransport(std::vector<std::uint8_t> message) override;
    void stopTransport() override;

private:
    class Worker;

    Settings _settings;
    std::shared_ptr<Worker> _worker;
    std::thread _thread;
};

} // namespace engine
