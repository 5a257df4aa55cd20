#pragma once

#include "ServerProcess.h"
#include "TemporaryFolder.h"
#include "TestClient.h"

#include "PB/message.pb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A server of its own for each test: a fresh folder with the database, free ports, the
// catalogues of the resource pack, and helpers that log players in the way the client does.
class ServerTest : public ::testing::Test {
protected:
    struct Player {
        std::int32_t uid = 0;
        std::unique_ptr<TestClient> gate;
    };
    struct LoginReply {
        std::uint16_t code = 0;
        msg_l2c_login body;
    };

    void TearDown() override;

    // The test defaults, then `extra` (a later flag wins).
    void startServer(const std::vector<std::string>& extra = {});
    // SIGTERM, checked to exit cleanly, and the same flags again.
    void restartServer();

    // One login request on a new login connection.
    LoginReply login(std::uint16_t kind, const msg_c2l_login& request);
    LoginReply loginDevice(const std::string& deviceId);
    // The gate login with a reply of the login server; the connection when accepted.
    std::unique_ptr<TestClient> enterGate(const msg_l2c_login& reply, std::uint16_t* code = nullptr);
    // Device login and gate login, as the client does them at start.
    Player join(const std::string& deviceId);

    // Sends a request on `player`'s gate and waits for its reply; earlier packets with the reply's
    // ids that are still kept are dropped first, so the reply is this request's.
    ServerPacket ask(Player& player, std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
                     const google::protobuf::MessageLite* body, std::uint16_t replyId2);
    msg_user_info userInfo(Player& asker, std::int32_t uid);
    // The buyer's reply (24 or 25) to a gift for `to`, or for the buyer's room when `to` is 0;
    // gift notices (26) that reach the buyer meanwhile are passed over.
    ServerPacket giveGift(Player& from, std::uint32_t gift, std::int32_t to = 0);
    // Enter-room request and its reply; `roomId` 0 lets the server choose.
    ServerPacket enterRoom(Player& player, std::int32_t game, std::int32_t level, std::int32_t roomId = 0);

    std::string databasePath() const { return (folder / "server.db").string(); }

    test_support::TemporaryFolder temporaryFolder{"lumora-server"};
    std::filesystem::path folder{temporaryFolder.path()};
    std::unique_ptr<ServerProcess> server;
    // The program startServer runs, and the arguments it gave it.
    std::string program = LUMORA_SERVER_BINARY;
    std::vector<std::string> arguments;
};
