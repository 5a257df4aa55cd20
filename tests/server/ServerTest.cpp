/*
 * Runs a server process for a test and plays the client's side of its protocol. startServer comes
 * first; login gets a uid and session key from the login port, enterGate presents them at the gate
 * port, and join does both and returns the open gate connection. The other helpers send requests
 * over that connection, most simply through ask. Helpers that return a value report trouble with
 * EXPECT and give back an empty result, because GoogleTest's ASSERT macros work only in functions
 * returning void.
 */
#include "ServerTest.h"

void ServerTest::TearDown() {
    // A test that kills its server must also reset the pointer, or stop returns -1 here and the
    // test fails.
    if (server) {
        EXPECT_EQ(server->stop(), 0) << "the server did not stop cleanly on SIGTERM";
    }
    server.reset();
    // Asked after the stop, so that an unclean exit also keeps the folder with its log.
    if (HasFailure()) {
        temporaryFolder.keep();
        std::cerr << "server log and database kept in " << folder << "\n";
    }
}

void ServerTest::startServer(const std::vector<std::string>& extra) {
    // Port 0 asks for a free port; the numbers really used come from the line the server prints.
    arguments = {"--login-port",   "0",
                 "--gate-port",    "0",
                 "--db",           databasePath(),
                 "--items",        std::string(LUMORA_RES_ROOT) + "/Items.txt",
                 "--achievements", std::string(LUMORA_RES_ROOT) + "/Achievements.txt",
                 "--idle-timeout", "30"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    server = std::make_unique<ServerProcess>(arguments, (folder / "server.log").string(), program);
    ASSERT_TRUE(server->started()) << "lumora-server did not start; see " << folder / "server.log";
}

void ServerTest::restartServer() {
    ASSERT_EQ(server->stop(), 0);
    // The old process is already reaped, so destroying its object does nothing. The ports may
    // differ from before, and players have to join again.
    server = std::make_unique<ServerProcess>(arguments, (folder / "server.log").string(), program);
    ASSERT_TRUE(server->started());
}

// The code stays 0 when there is no connection or no answer, and the body is filled only for code
// 2.
ServerTest::LoginReply ServerTest::login(std::uint16_t kind, const msg_c2l_login& request) {
    LoginReply reply;
    auto connection = TestClient::connect(server->loginPort());
    EXPECT_TRUE(connection);
    if (!connection)
        return reply;
    connection->send(1, 1, kind, &request);
    const auto packet = connection->waitFor(1, 2, std::chrono::seconds(10));
    EXPECT_TRUE(packet) << "no login reply";
    if (!packet)
        return reply;
    reply.code = packet->code;
    if (packet->code == 2)
        reply.body = packet->as<msg_l2c_login>();
    return reply;
}

ServerTest::LoginReply ServerTest::loginDevice(const std::string& deviceId) {
    msg_c2l_login request;
    request.set_device_id(deviceId);
    request.set_version(1);
    return login(0, request);
}

std::unique_ptr<TestClient> ServerTest::enterGate(const msg_l2c_login& reply, std::uint16_t* code) {
    EXPECT_EQ(reply.serverip(), "ws://127.0.0.1");
    EXPECT_EQ(reply.serverport(), server->gatePort()) << "the login reply names another gate";
    auto gate = TestClient::connect(static_cast<std::uint16_t>(reply.serverport()));
    EXPECT_TRUE(gate);
    if (!gate)
        return nullptr;
    msg_c2ga_login request;
    request.set_uid(reply.uid());
    request.set_sessionkey(reply.sessionkey());
    gate->send(2, 1, 0, &request);
    const auto answer = gate->waitFor(2, 2);
    EXPECT_TRUE(answer) << "no gate login reply";
    // An answer that never came is reported as 0. When the connection itself fails, the function
    // has returned earlier and the caller's value is untouched.
    if (code)
        *code = answer ? answer->code : 0;
    if (!answer || answer->code != 8)
        return nullptr;
    return gate;
}

// A failed login does not stop the test here; the player then has a null gate, which ask must not
// be given.
ServerTest::Player ServerTest::join(const std::string& deviceId) {
    const LoginReply reply = loginDevice(deviceId);
    EXPECT_EQ(reply.code, 2);
    Player player;
    player.uid = reply.body.uid();
    player.gate = enterGate(reply.body);
    EXPECT_TRUE(player.gate) << "gate login of " << deviceId << " failed";
    return player;
}

ServerPacket ServerTest::ask(Player& player, std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
                             const google::protobuf::MessageLite* body, std::uint16_t replyId2) {
    player.gate->clear(id1, replyId2);
    player.gate->send(id1, id2, code, body);
    const auto reply = player.gate->waitFor(id1, replyId2);
    EXPECT_TRUE(reply) << "no reply " << id1 << "/" << replyId2;
    return reply.value_or(ServerPacket{});
}

msg_user_info ServerTest::userInfo(Player& asker, std::int32_t uid) {
    msg_c2g_get_user_info request;
    request.set_uid(uid);
    return ask(asker, 4, 3, 0, &request, 4).as<msg_user_info>();
}

ServerPacket ServerTest::enterRoom(Player& player, std::int32_t game, std::int32_t level, std::int32_t roomId) {
    msg_c2g_enter_room_req request;
    request.set_game(game);
    request.set_roomsubtype(1);
    request.set_roomlv(level);
    if (roomId != 0)
        request.set_roomid(roomId);
    // The code tells the two forms of the request apart: 18 names a room, 19 leaves the choice
    // open.
    return ask(player, 3, 5, roomId != 0 ? 18 : 19, &request, 6);
}

ServerPacket ServerTest::giveGift(Player& from, std::uint32_t gift, std::int32_t to) {
    msg_c2g_give_gift_req request;
    request.set_giftid(gift);
    if (to != 0)
        request.set_playerid(static_cast<std::uint32_t>(to));
    from.gate->clear(3, 8);
    from.gate->send(3, 7, 0, &request);
    // Each notice that is passed over starts a new wait, so the loop ends at the first other code
    // or when a wait runs out.
    for (;;) {
        const auto reply = from.gate->waitFor(3, 8);
        EXPECT_TRUE(reply) << "no reply to a gift";
        if (!reply || reply->code != 26)
            return reply.value_or(ServerPacket{});
    }
}
