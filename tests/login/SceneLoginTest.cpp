/*
 * These tests drive the login scene against an in-memory login server and gate: each one shows or
 * restarts the scene, taps or types as a player would, then checks the packets sent, the label,
 * the buttons and the stored settings. A full login goes from the login server, which accepts and
 * hands over a user id and session key, to the gate, whose acceptance leads to the lobby. Reading
 * received packets also drains them, so a later read sees just what was sent since. Settings
 * outlive a restart within a test, which is how automatic logins are checked.
 */
#include "LoginTestSupport.h"
#include "common/ResultCodes.h"

#include "engine/io/SecureStore.h"

namespace login_test {
namespace {

using engine::InMemoryServer;
using engine::SecureStore;

// Length of one simulated frame in seconds, used to place checks just before and at a timeout.
constexpr double kFrame = engine::HeadlessHost::kFrame;

TEST_F(LoginTest, FirstStartLogsInByDeviceByItselfAndTheNextStartDoesAgain) {
    show(e_login_reason_start);
    EXPECT_EQ(label(), text("login_logining"));
    EXPECT_FALSE(buttonsEnabled());
    auto sent = received(kLogin);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].head.id1, ID1_CL);
    EXPECT_EQ(sent[0].head.id2, ID2_C2L_LOGIN);
    EXPECT_EQ(sent[0].head.code, common::code::kDeviceLogin);
    auto request = sent[0].as<msg_c2l_login>();
    EXPECT_EQ(request.device_id(), FakeDevice::kId);
    EXPECT_EQ(request.version(), 3);
    EXPECT_FALSE(request.has_account());
    EXPECT_FALSE(request.has_password());

    // The user id and session key in this acceptance are the ones the gate request below has to
    // carry.
    acceptLogin();
    EXPECT_FALSE(server->isConnected(kLogin)) << "the login connection is done with once it answered";
    sent = received(kGate);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].head.id2, ID2_C2GA_LOGIN);
    EXPECT_EQ(sent[0].as<msg_c2ga_login>().uid(), kUid);
    EXPECT_EQ(sent[0].as<msg_c2ga_login>().sessionkey(), kSessionKey);

    // Code 8 is the gate's acceptance; the same message with 9 is a refusal and with 10 a kick-out
    // in the tests below.
    reply(kGate, ID1_CGA, ID2_GA2C_LOGIN, 8);
    sent = received(kGate);
    ASSERT_EQ(sent.size(), 3u);
    // The ids are flattened into one vector so that a single comparison covers the requests and
    // their order: user info, friend list, achievements.
    EXPECT_EQ((std::vector<int>{sent[0].head.id1, sent[0].head.id2, sent[1].head.id1, sent[1].head.id2,
                                sent[1].head.code, sent[2].head.id1, sent[2].head.id2}),
              (std::vector<int>{ID1_CG_ACCOUNT, ID2_C2G_GET_USER_INFO, ID1_CW_FRIEND, ID2_C2W_GET_FRIEND_LIST, 80,
                                ID1_CG_ACHIEVEMENT, ID2_C2G_ACHIEVEMENT_INFO}));
    EXPECT_EQ(sent[0].as<msg_c2g_get_user_info>().uid(), kUid);
    EXPECT_EQ(sent[2].as<msg_c2g_achievement_info>().playerid(), static_cast<std::uint32_t>(kUid));
    // The change of scene needs some frames to finish; after it the old scene must also have
    // cleared its static pointer.
    host.advance(0.2);
    EXPECT_EQ(runningScene(), "SceneLobby");
    EXPECT_EQ(SceneLogin::scene, nullptr);
    // A device login stores the device id as the last account and an empty password. The restart
    // below must recognise this pair as a device login and show the hint instead of the id.
    EXPECT_EQ(setting("lastEmail"), FakeDevice::kId);
    EXPECT_EQ(setting("passWord"), "");

    // Called without a reason, restart() behaves like a start of the game, so the scene logs in
    // from the stored settings without a tap.
    restart();
    EXPECT_EQ(field("TextFieldAccount")->getDisplayedText(), text("login_hint_account"));
    EXPECT_EQ(field("TextFieldPassword")->getDisplayedText(), "");
    sent = received(kLogin);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].head.code, common::code::kDeviceLogin);
}

TEST_F(LoginTest, AnAcceptedAccountLoginFillsTheFieldsAndLogsInByItselfNextTime) {
    const std::string account = "player@example.com";
    const std::string password = "hunter2-Secret";
    // Switching accounts is the reason that keeps the scene idle, so that the test controls when
    // the login starts.
    show(e_login_reason_switch_account);
    EXPECT_EQ(label(), text("login_please_login"));
    EXPECT_EQ(server->attempts(kLogin), 0) << "only a first start logs in by itself";

    type("TextFieldAccount", account);
    type("TextFieldPassword", password);
    tap("BtnAccountLogin");
    host.frame();
    auto sent = received(kLogin);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].head.code, common::code::kAccountLogin);
    EXPECT_EQ(sent[0].as<msg_c2l_login>().account(), account);
    EXPECT_EQ(sent[0].as<msg_c2l_login>().password(), password);
    // An account request and a device request exclude each other's fields; the first test checks
    // the opposite case.
    EXPECT_FALSE(sent[0].as<msg_c2l_login>().has_device_id());

    acceptLogin(account);
    EXPECT_EQ(setting("lastEmail"), account);
    EXPECT_EQ(setting("bindEmail"), account);
    // The stored form changes with each protection, so it can't be compared with a fixed text; the
    // test checks its marker and then opens it.
    EXPECT_TRUE(SecureStore::isProtected(setting("passWord")));
    EXPECT_EQ(SecureStore::getInstance().unprotect(setting("passWord")), password);

    restart();
    EXPECT_EQ(field("TextFieldAccount")->getString(), account);
    EXPECT_EQ(field("TextFieldPassword")->getString(), password);
    sent = received(kLogin);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].head.code, common::code::kAccountLogin);
    EXPECT_EQ(sent[0].as<msg_c2l_login>().account(), account);
    EXPECT_EQ(sent[0].as<msg_c2l_login>().password(), password);
}

// One way a login can be refused: atGate picks the server that answers, code is its result code
// and key names the text the label should show.
struct Refusal {
    const char* name;
    bool atGate;
    std::uint16_t code;
    const char* key;
};

// The meaning of a code depends on the server that sends it: 9 from the login server is a code
// without a text of its own, while 9 from the gate shows login_failed_2.
TEST_F(LoginTest, EachRefusalShowsItsTextAndLeavesBothButtonsReadyWithNothingConnected) {
    const Refusal refusals[] = {
        {"login failed", false, 3, "login_failed_1"},
        {"no such account", false, 4, "login_account_not_exist"},
        {"wrong password", false, 5, "login_password_error"},
        {"old version", false, 6, "login_version_error"},
        {"disabled", false, 7, "login_disabled"},
        {"a code without a text", false, 9, ""},
        {"the gate refuses", true, 9, "login_failed_2"},
    };
    for (const Refusal& refusal : refusals) {
        // A new scene for each row keeps the label and buttons of the previous refusal from
        // passing the checks.
        restart(e_login_reason_switch_account);
        tap("BtnDeviceLogin");
        host.frame();
        // The gate is contacted only after the login server accepts, so a gate row has to pass
        // that step before it can be refused.
        if (refusal.atGate)
            acceptLogin();
        reply(refusal.atGate ? kGate : kLogin, refusal.atGate ? ID1_CGA : ID1_CL,
              refusal.atGate ? ID2_GA2C_LOGIN : ID2_L2C_LOGIN, refusal.code);
        EXPECT_EQ(label(), text(refusal.key)) << refusal.name;
        EXPECT_TRUE(buttonsEnabled()) << refusal.name;
        EXPECT_FALSE(server->isConnected(kLogin)) << refusal.name;
        EXPECT_FALSE(server->isConnected(kGate)) << refusal.name;
        EXPECT_EQ(Loading::count(), 0u) << refusal.name;
        // The id must be zero in the gate row too, where the login server had already accepted the
        // player.
        EXPECT_EQ(me->uid, 0) << refusal.name;
    }
}

// One pair of typed fields with the text key of the message box it should raise.
struct AccountEntry {
    const char* account;
    const char* password;
    const char* refusal; // null: the login starts
};

TEST_F(LoginTest, AnAccountLoginNeedsAnAccountThatLooksLikeAnEmailAddressAndAPassword) {
    const AccountEntry entries[] = {
        {"a@b.c", "pw", nullptr},
        {"", "pw", "login_please_input_account"},
        {"a@b.c", "", "login_please_input_password"},
        {"first.last@b.c", "pw", "login_please_input_email"},
        {"@b.c", "pw", "login_please_input_email"},
        {"ab@c", "pw", "login_please_input_email"},
        {"a@b.c.", "pw", "login_please_input_email"},
        {"a.b@", "pw", "login_please_input_email"},
    };
    for (const AccountEntry& entry : entries) {
        restart(e_login_reason_switch_account);
        type("TextFieldAccount", entry.account);
        type("TextFieldPassword", entry.password);
        tap("BtnAccountLogin");
        host.frame();
        const auto sent = received(kLogin);
        // messageBox() gives the marker "<no box>" when none is open, so an accepted entry also
        // proves that no message appeared.
        EXPECT_EQ(messageBox(), entry.refusal ? text(entry.refusal) : "<no box>") << entry.account;
        EXPECT_EQ(sent.size(), entry.refusal ? 0u : 1u) << entry.account;
        // A login under way disables the buttons, so they stay enabled exactly in the rows that
        // were refused.
        EXPECT_EQ(buttonsEnabled(), entry.refusal != nullptr) << entry.account;
    }
}

// The point at which a login stops making progress. The numeric value serves as the step number in
// failure messages, so GateReply is reported as step 3.
enum class Stall { Connecting, LoginReply, UnreadableLoginReply, GateReply };

TEST_F(LoginTest, EachStepTimesOutOnItsOwnLimit) {
    const std::pair<Stall, double> stalls[] = {
        {Stall::Connecting, SceneLogin::kConnectTimeout},
        {Stall::LoginReply, SceneLogin::kStepTimeout},
        {Stall::UnreadableLoginReply, SceneLogin::kStepTimeout},
        {Stall::GateReply, SceneLogin::kStepTimeout},
    };
    for (const auto& [stall, seconds] : stalls) {
        const int step = static_cast<int>(stall);
        // Set again for each row, because the first row leaves the server holding connections and
        // the later ones need it to accept.
        server->listen(kLogin,
                       stall == Stall::Connecting ? InMemoryServer::Answer::Hold : InMemoryServer::Answer::Accept);
        restart(e_login_reason_switch_account);
        tap("BtnDeviceLogin");
        host.frame();
        // This reply has the accepting message ids but is given no body, so it must not count as
        // progress: the step's limit still has to run out.
        if (stall == Stall::UnreadableLoginReply)
            reply(kLogin, ID1_CL, ID2_L2C_LOGIN, 2);
        // Acceptance moves the login on to the gate, whose wait gets a full limit of its own.
        if (stall == Stall::GateReply)
            acceptLogin();
        // The label is checked three frames short of the limit and again once the whole limit has
        // passed. The margin absorbs the frames already run since the step began, so the first
        // check still falls before the timeout.
        host.advance(seconds - 3 * kFrame);
        EXPECT_EQ(label(), text("login_logining")) << "step " << step;
        host.advance(3 * kFrame);
        EXPECT_EQ(label(), text("login_timeout")) << "step " << step;
        EXPECT_TRUE(buttonsEnabled()) << "step " << step;
        EXPECT_FALSE(server->isConnected(kLogin) || server->isConnected(kGate)) << "step " << step;
    }
}

// Here the connection itself reports the error. Its timeout has a different text,
// login_connect_timeout, from the login_timeout shown when the scene's own limit runs out.
TEST_F(LoginTest, ConnectionErrorsShowWhatWentWrong) {
    const std::pair<InMemoryServer::Answer, const char*> errors[] = {
        {InMemoryServer::Answer::Refuse, "login_connect_failed"},
        {InMemoryServer::Answer::TimeOut, "login_connect_timeout"},
    };
    for (const auto& [answer, key] : errors) {
        server->listen(kLogin, answer);
        restart(e_login_reason_switch_account);
        tap("BtnDeviceLogin");
        // A short wait is enough for the connection's error to arrive and be shown.
        host.advance(0.1);
        EXPECT_EQ(label(), text(key));
        EXPECT_TRUE(buttonsEnabled()) << key;
    }
}

TEST_F(LoginTest, AKickOutShowsItsTextAndDoesNotLogInByItself) {
    loginToLobby();
    // Counted after the successful login, so that any further attempt made by the returning scene
    // would show up as a difference.
    const int attempts = server->attempts(kLogin);
    // The kick-out arrives as a second gate login reply, long after the first one was accepted.
    reply(kGate, ID1_CGA, ID2_GA2C_LOGIN, 10);
    host.advance(1);
    EXPECT_EQ(runningScene(), "SceneLogin");
    EXPECT_EQ(label(), text("login_kick_out"));
    // The gate connection ends as well, and its disconnect text must not replace the kick-out
    // text. This check also fails if both keys resolve to the same string, which the equality
    // above would not notice.
    EXPECT_NE(label(), text("common_disconnect"));
    EXPECT_EQ(server->attempts(kLogin), attempts);
    EXPECT_FALSE(server->isConnected(kGate));
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_EQ(me->uid, 0);
}

TEST_F(LoginTest, ALostGateShowsTheDisconnectAndWaitsForAButton) {
    loginToLobby();
    const int attempts = server->attempts(kLogin);
    // The server drops the connection without a message first, which separates this case from a
    // kick-out.
    server->close(kGate);
    host.advance(1);
    EXPECT_EQ(runningScene(), "SceneLogin");
    EXPECT_EQ(label(), text("common_disconnect"));
    EXPECT_EQ(server->attempts(kLogin), attempts);
    EXPECT_TRUE(buttonsEnabled());
}

TEST_F(LoginTest, AGateLostDuringItsLoginLeavesTheSceneReadyForAnotherTry) {
    show(e_login_reason_start);
    acceptLogin();
    // The gate closes before it answers the login request, so the login scene is still running and
    // no change of scene has to be waited for.
    server->close(kGate);
    host.frame();
    EXPECT_EQ(label(), text("common_disconnect"));
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_EQ(Loading::count(), 0u);
}

TEST_F(LoginTest, ThePasswordIsNowhereInTheSettingsFilesInTheClear) {
    const std::string account = "check@example.com";
    const std::string password = "Zebra-Quartz-9142";
    show(e_login_reason_switch_account);
    type("TextFieldAccount", account);
    type("TextFieldPassword", password);
    tap("BtnAccountLogin");
    host.frame();
    acceptLogin(account);

    // SQLite keeps recent writes in a -wal file beside the database and an index to it in -shm. A
    // password just stored may not have reached the main file yet, so all three are searched.
    std::string stored;
    for (const char* suffix : {"", "-wal", "-shm"})
        stored += fileBytes(settingsFile() + suffix);
    // Without this check an empty read would make the password search below succeed for no good
    // reason.
    EXPECT_NE(stored.find(account), std::string::npos) << "the files read are the store";
    EXPECT_EQ(stored.find(password), std::string::npos);
}

TEST_F(LoginTest, APasswordStoredInTheClearIsUsedOnceAndStoredProtected) {
    // Both settings are written directly, as an unprotected password from an earlier session would
    // look.
    engine::UserDefault::getInstance().setStringForKey("lastEmail", "old@example.com");
    engine::UserDefault::getInstance().setStringForKey("passWord", "plain-pw-123");
    restart();
    auto sent = received(kLogin);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].as<msg_c2l_login>().password(), "plain-pw-123");
    // No reply has been sent at this point, so the rewrite happens when the password is read and
    // does not wait for a successful login.
    const std::string rewritten = setting("passWord");
    EXPECT_TRUE(SecureStore::isProtected(rewritten));
    EXPECT_EQ(SecureStore::getInstance().unprotect(rewritten), "plain-pw-123");

    restart();
    sent = received(kLogin);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].as<msg_c2l_login>().password(), "plain-pw-123");
    // Protecting the same password again would give a different string because of the fresh nonce,
    // so equality proves that the stored value was left alone.
    EXPECT_EQ(setting("passWord"), rewritten) << "stored protected once, not again on every read";
}

} // namespace
} // namespace login_test
