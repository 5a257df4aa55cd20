#pragma once

// A whole sandbox server in memory for the server's fuzz targets: its database is ":memory:",
// it binds no port, and connections are handed to its login and gate handlers directly.

#include "server/core/Server.h"
#include "server/net/Connection.h"
#include "server/net/ConnectionHandler.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FuzzConnection : public server::Connection {
public:
    explicit FuzzConnection(std::uint64_t id) : _id(id) {}

    void send(std::string message) override {
        if (_open)
            sent.push_back(std::move(message));
    }
    void close() override { _open = false; }
    void admit() override {}
    bool isOpen() const override { return _open; }
    std::uint64_t id() const override { return _id; }
    const std::string& address() const override { return _address; }

    std::vector<std::string> sent;

private:
    const std::uint64_t _id;
    const std::string _address = "127.0.0.1";
    bool _open = true;
};

class FuzzServer {
public:
    // Aborts when the server cannot start: the target would test nothing.
    FuzzServer();

    server::Server& server() { return *_server; }
    std::shared_ptr<FuzzConnection> open(server::ConnectionHandler& handler);
    void deliver(server::ConnectionHandler& handler, const std::shared_ptr<FuzzConnection>& connection,
                 std::string_view message);
    void close(server::ConnectionHandler& handler, const std::shared_ptr<FuzzConnection>& connection);
    // A gate connection logged in as the player of `deviceId`; null when the login failed.
    std::shared_ptr<FuzzConnection> logIn(const std::string& deviceId);

    static std::string packet(std::uint16_t id1, std::uint16_t id2, std::uint16_t code, std::string_view body);

private:
    std::unique_ptr<server::Server> _server;
    std::uint64_t _nextId = 1;
};
