// Guessing passwords and making accounts by the thousand: both are held to a pace a person never
// notices, and neither slows the other players down.
#include "ServerTest.h"

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::uint16_t kAccepted = 2;
constexpr std::uint16_t kFailed = 3;
constexpr std::uint16_t kWrongPassword = 5;

class LoginAbuseTest : public ServerTest {
protected:
    void bindAccount(const std::string& device, const std::string& account, const std::string& password) {
        Player player = join(device);
        msg_c2g_bind_account request;
        request.set_account(account);
        request.set_password(password);
        ASSERT_EQ(ask(player, 4, 1, 0, &request, 2).code, 27);
    }

    static msg_c2l_login accountLogin(const std::string& account, const std::string& password) {
        msg_c2l_login request;
        request.set_account(account);
        request.set_password(password);
        request.set_version(1);
        return request;
    }

    static msg_c2l_login deviceLogin(const std::string& device) {
        msg_c2l_login request;
        request.set_device_id(device);
        request.set_version(1);
        return request;
    }

    std::uint16_t loginCode(const std::string& account, const std::string& password) {
        return login(1, accountLogin(account, password)).code;
    }

    // A device login on its own connection from `from`.
    std::uint16_t deviceLoginFrom(const std::string& from, const std::string& device) {
        auto connection = TestClient::connect(server->loginPort(), from);
        EXPECT_TRUE(connection);
        if (!connection)
            return 0;
        const msg_c2l_login request = deviceLogin(device);
        connection->send(1, 1, 0, &request);
        const auto reply = connection->waitFor(1, 2);
        return reply ? reply->code : 0;
    }
};

// Three wrong passwords are free; each one more shuts the account for twice as long as the last,
// and while it is shut even the right password is refused as a failed login.
TEST_F(LoginAbuseTest, WrongPasswordsShutTheAccountForGrowingTimes) {
    startServer();
    bindAccount("device-bob", "bob@example.com", "right-one");
    for (int guess = 0; guess < 4; ++guess)
        ASSERT_EQ(loginCode("bob@example.com", "wrong"), kWrongPassword) << "guess " << guess;
    EXPECT_EQ(loginCode("bob@example.com", "right-one"), kFailed) << "shut for 1 s";
    std::this_thread::sleep_for(1100ms);
    EXPECT_EQ(loginCode("bob@example.com", "wrong"), kWrongPassword);
    std::this_thread::sleep_for(1100ms);
    EXPECT_EQ(loginCode("bob@example.com", "right-one"), kFailed) << "shut for 2 s this time";
    std::this_thread::sleep_for(1000ms);
    EXPECT_EQ(loginCode("bob@example.com", "right-one"), kAccepted);
}

// Guesses for one account from a crowd of connections: one is checked at a time, the others are
// refused at once, and another player's login takes its usual time.
TEST_F(LoginAbuseTest, AGuessingCrowdDoesNotSlowARealPlayer) {
    startServer();
    bindAccount("device-ann", "ann@example.com", "anns-secret");
    bindAccount("device-carl", "carl@example.com", "carls-secret");
    const auto before = Clock::now();
    ASSERT_EQ(loginCode("carl@example.com", "carls-secret"), kAccepted);
    const auto usual = Clock::now() - before;

    std::vector<std::unique_ptr<TestClient>> crowd;
    const msg_c2l_login guess = accountLogin("ann@example.com", "guess");
    for (int i = 0; i < 30; ++i) {
        crowd.push_back(TestClient::connect(server->loginPort(), "127.0.0.2"));
        ASSERT_TRUE(crowd.back());
        crowd.back()->send(1, 1, 1, &guess);
    }
    const auto during = Clock::now();
    ASSERT_EQ(loginCode("carl@example.com", "carls-secret"), kAccepted);
    EXPECT_LT(Clock::now() - during, usual * 2 + 200ms);

    int checked = 0;
    for (auto& connection : crowd) {
        const auto reply = connection->waitFor(1, 2);
        ASSERT_TRUE(reply);
        EXPECT_TRUE(reply->code == kWrongPassword || reply->code == kFailed) << reply->code;
        checked += reply->code == kWrongPassword;
    }
    EXPECT_LE(checked, 2) << "one check at a time for the account and for the address";
}

// A phone makes one device account; a connection that asks for more, or an address past its
// allowance, is refused as a failed login, while devices that have an account still get in.
TEST_F(LoginAbuseTest, NewDeviceAccountsAreLimitedPerConnectionAndPerAddress) {
    startServer({"--new-accounts-per-address", "3"});
    auto connection = TestClient::connect(server->loginPort());
    ASSERT_TRUE(connection);
    const std::pair<std::string, std::uint16_t> onOneConnection[] = {
        {"device-first", kAccepted}, {"device-second", kFailed}, {"device-first", kAccepted}};
    for (const auto& [device, code] : onOneConnection) {
        const msg_c2l_login request = deviceLogin(device);
        connection->send(1, 1, 0, &request);
        const auto reply = connection->waitFor(1, 2);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->code, code) << device;
    }
    EXPECT_EQ(deviceLoginFrom("127.0.0.1", "device-a"), kAccepted);
    EXPECT_EQ(deviceLoginFrom("127.0.0.1", "device-b"), kAccepted);
    EXPECT_EQ(deviceLoginFrom("127.0.0.1", "device-c"), kFailed) << "the address's allowance of 3 is used";
    EXPECT_EQ(deviceLoginFrom("127.0.0.1", "device-a"), kAccepted);
    EXPECT_EQ(deviceLoginFrom("127.0.0.3", "device-c"), kAccepted);
}

} // namespace
