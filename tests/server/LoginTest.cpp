/*
 * Logs in by device and by e-mail account and checks the codes that tell success from the various
 * refusals. The fixture starts a server before each test, so a test that needs other options or a
 * changed database must stop that server first. An e-mail account comes from binding: a test joins
 * with a device, binds an address and a password over that player's connection, and then logs in
 * with the two.
 */
#include "ServerTest.h"

namespace {

class LoginTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        startServer();
    }

    ServerPacket bind(Player& player, const std::string& account, const std::string& password) {
        msg_c2g_bind_account request;
        request.set_account(account);
        request.set_password(password);
        return ask(player, 4, 1, 0, &request, 2);
    }

    LoginReply loginAccount(const std::string& account, const std::string& password, int version = 1) {
        msg_c2l_login request;
        request.set_account(account);
        request.set_password(password);
        request.set_version(version);
        // Kind 1 is the account login and kind 0 the device login; a kind that is neither, such as
        // 7, gets code 3.
        return login(1, request);
    }
};

TEST_F(LoginTest, DeviceLoginCreatesTheAccountOnceAndEachKeyOpensTheGate) {
    const LoginReply first = loginDevice("device-one");
    ASSERT_EQ(first.code, 2);
    EXPECT_GT(first.body.uid(), 0);
    EXPECT_EQ(first.body.sessionkey().size(), 64u);
    EXPECT_FALSE(first.body.has_account()) << "a device account has no e-mail yet";

    const LoginReply again = loginDevice("device-one");
    ASSERT_EQ(again.code, 2);
    EXPECT_EQ(again.body.uid(), first.body.uid()) << "the same device is the same player";
    // A new login brings a new key, so the uid identifies the player and the key does not.
    EXPECT_NE(again.body.sessionkey(), first.body.sessionkey());
    EXPECT_NE(loginDevice("device-two").body.uid(), first.body.uid());

    // The gate is entered with the key of the second login, the latest one for this device.
    Player player{again.body.uid(), enterGate(again.body)};
    ASSERT_TRUE(player.gate);
    const msg_user_info info = userInfo(player, player.uid);
    // These are the starting values that sums in other tests build on, such as 50 + 60 gold after
    // a purchase.
    EXPECT_EQ(info.chips(), 20000);
    EXPECT_EQ(info.gold(), 50);
    EXPECT_EQ(info.level(), 1);
}

TEST_F(LoginTest, AccountLoginWorksWithTheEmailThatADeviceAccountBound) {
    Player player = join("device-bind");
    const ServerPacket bound = bind(player, "Ann_Lee@Example.com", "secret-1");
    ASSERT_EQ(bound.code, 27);
    // The address comes back in lower case although it was sent in mixed case, which is why a
    // login may spell it either way.
    EXPECT_EQ(bound.as<msg_g2c_bind_account>().account(), "ann_lee@example.com");

    const LoginReply byAccount = loginAccount("ann_lee@example.com", "secret-1");
    ASSERT_EQ(byAccount.code, 2);
    EXPECT_EQ(byAccount.body.uid(), player.uid);
    EXPECT_EQ(byAccount.body.account(), "ann_lee@example.com");
    EXPECT_EQ(loginAccount("ANN_LEE@example.com", "secret-1").code, 2) << "e-mail addresses ignore case";
    EXPECT_EQ(loginDevice("device-bind").body.account(), "ann_lee@example.com")
        << "the device login reports the bound account";
}

TEST_F(LoginTest, BindingIsRefusedWithItsOwnCodes) {
    Player first = join("device-a");
    Player second = join("device-b");
    // This binding prepares the first two cases: it uses up the first device and takes the
    // address.
    ASSERT_EQ(bind(first, "a@b.cd", "password").code, 27);

    struct Case {
        Player* player;
        const char* account;
        const char* password;
        std::uint16_t code;
    };
    // A refused binding leaves the second player unbound, so its four rows do not disturb one
    // another; if one were accepted, the next would get 29 instead of its own code.
    const Case cases[] = {
        {&first, "other@b.cd", "password", 29}, // this device is bound already
        {&second, "A@B.CD", "password", 30},    // the e-mail belongs to another player
        {&second, "not-an-email", "password", 28},
        {&second, ".a@b.cd", "password", 28}, // the first dot comes before the at sign
        {&second, "x@y.zz", "short", 28},     // too short a password
    };
    for (const Case& c : cases)
        EXPECT_EQ(bind(*c.player, c.account, c.password).code, c.code) << c.account;
}

TEST_F(LoginTest, RefusedLoginsCarryTheirCodes) {
    Player player = join("device-refusals");
    ASSERT_EQ(bind(player, "bob@example.com", "right-one").code, 27);

    msg_c2l_login noVersion;
    noVersion.set_device_id("device-x");
    msg_c2l_login emptyDevice;
    emptyDevice.set_device_id("");
    emptyDevice.set_version(1);
    // A complete device login, so its refusal below can come only from the login kind 7.
    msg_c2l_login device;
    device.set_device_id("device-y");
    device.set_version(1);

    EXPECT_EQ(loginAccount("nobody@example.com", "whatever").code, 4);
    EXPECT_EQ(loginAccount("bob@example.com", "wrong-one").code, 5);
    // An empty password counts as a wrong one, code 5, and not as a malformed request, code 3.
    EXPECT_EQ(loginAccount("bob@example.com", "").code, 5);
    EXPECT_EQ(loginAccount("bob@example.com", "right-one", 0).code, 6) << "version 0 is below the minimum";
    EXPECT_EQ(login(0, noVersion).code, 3) << "a request without its required version";
    EXPECT_EQ(login(0, emptyDevice).code, 3);
    EXPECT_EQ(login(7, device).code, 3) << "neither a device nor an account login";
}

TEST_F(LoginTest, TheMinimumVersionIsTheServersToChoose) {
    // SetUp has already started a server with the default minimum, which has to end before another
    // takes its place.
    ASSERT_EQ(server->stop(), 0);
    startServer({"--min-version", "3"});
    msg_c2l_login request;
    request.set_device_id("device-v");
    request.set_version(2);
    // The minimum is inclusive: with 3 configured, version 2 is refused and version 3 gets in.
    EXPECT_EQ(login(0, request).code, 6);
    request.set_version(3);
    EXPECT_EQ(login(0, request).code, 2);
}

TEST_F(LoginTest, ADisabledAccountCannotLogInEitherWay) {
    Player player = join("device-banned");
    ASSERT_EQ(bind(player, "banned@example.com", "password").code, 27);
    // The connection is dropped and the server stopped before the command changes the database the
    // server was using.
    player.gate.reset();
    ASSERT_EQ(server->stop(), 0);
    EXPECT_EQ(ServerProcess::runCommand({"--db", databasePath(), "--disable-account", std::to_string(player.uid)}), 0);
    // An unknown uid must make the command fail, or a mistyped number would look like a disabled
    // account.
    EXPECT_NE(ServerProcess::runCommand({"--db", databasePath(), "--disable-account", "999999"}), 0);
    server = std::make_unique<ServerProcess>(arguments, (folder / "server.log").string());
    ASSERT_TRUE(server->started());

    EXPECT_EQ(loginDevice("device-banned").code, 7);
    // The password is the right one, so code 7 comes from the disabled account and not from the
    // credentials.
    EXPECT_EQ(loginAccount("banned@example.com", "password").code, 7);
}

} // namespace
