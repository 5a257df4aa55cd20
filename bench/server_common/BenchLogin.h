#pragma once

#include "BenchConnection.h"

#include <boost/asio/io_context.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// A device's way into the game: it logs in on the login server, which names a gate and a
// session key, and then on that gate, whose other packets all go to the owner.
class BenchLogin : public std::enable_shared_from_this<BenchLogin> {
public:
    enum class Step { Device, Gate };
    struct Handlers {
        // A login request has gone out; may be empty.
        std::function<void(Step)> sent;
        // The login server took the device and named its gate.
        std::function<void()> deviceAccepted;
        // The gate took the session: the game's requests may go out from now on.
        std::function<void()> loggedIn;
        // Every packet from the gate but its answer to the gate login.
        std::function<void(const server::Packet&)> gatePacket;
        // Any failure of either connection, a refused device login among them.
        std::function<void(const std::string&)> failed;
    };

    static std::shared_ptr<BenchLogin> start(boost::asio::io_context& io, std::uint16_t loginPort, std::string deviceId,
                                             Handlers handlers);

    // Valid once the device is accepted.
    std::int32_t uid() const { return _uid; }
    // Open once the device is accepted.
    BenchConnection& gate() { return *_gate; }
    // Drops both connections at once.
    void drop();

private:
    BenchLogin(boost::asio::io_context& io, std::string deviceId, Handlers handlers);
    void sendDeviceLogin();
    void onLoginReply(const server::Packet& packet);
    void sendGateLogin();
    void onGatePacket(const server::Packet& packet);

    boost::asio::io_context& _io;
    std::string _deviceId;
    Handlers _handlers;
    std::shared_ptr<BenchConnection> _login;
    std::shared_ptr<BenchConnection> _gate;
    std::int32_t _uid = 0;
    std::string _sessionKey;
};
