// Sections: showing the scene · connection events · saved account · creation · buttons ·
// the login steps · failures.

#include "lobby/SceneLogin.h"

#include "PB/message.pb.h"
#include "common/ResultCodes.h"
#include "core/Config.h"
#include "core/Loading.h"
#include "core/MainLogic.h"
#include "core/SceneSwitch.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "core/Utility.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "ui/MessageWindow.h"
#include "ui/TouchEnded.h"

#include "engine/base/Director.h"
#include "engine/io/SecureStore.h"
#include "engine/io/UserDefault.h"
#include "engine/ui/LayoutReader.h"

#include <utility>

using engine::ui::Widget;

namespace {

constexpr const char* kL2CHandler = "SceneLogin::onMsgL2CLogin";
constexpr const char* kGA2CHandler = "SceneLogin::onMsgGA2CLogin";

// The status text of a refused login; a code without a text of its own shows the empty one.
const char* loginRefusal(std::uint16_t code) {
    // The results are string keys, not finished texts: code 5 gives login_password_error, which
    // onLoginFailed() passes through reset() to the status label.
    switch (code) {
    case 3: return "login_failed_1";
    case 4: return "login_account_not_exist";
    case 5: return "login_password_error";
    case 6: return "login_version_error";
    case 7: return "login_disabled";
    default: return "";
    }
}

const char* netErrorText(engine::WebSocket::ErrorCode error) {
    switch (error) {
    case engine::WebSocket::ErrorCode::TimeOut: return "login_connect_timeout";
    case engine::WebSocket::ErrorCode::ConnectionFailure: return "login_connect_failed";
    default: return "";
    }
}

// What keeps an account login from starting, or null.
const char* accountLoginProblem(const std::string& account, const std::string& password) {
    // The first problem found is the one reported. If both fields are empty, the player is asked
    // for the account; an account without an @ is answered with the e-mail text before the
    // password is looked at.
    if (account.empty())
        return "login_please_input_account";
    if (!SceneLogin::looksLikeEmail(account))
        return "login_please_input_email";
    if (password.empty())
        return "login_please_input_password";
    return nullptr;
}

engine::UserDefault& settings() { return engine::UserDefault::getInstance(); }

} // namespace

// ---- showing the scene ----

void SceneLogin::show(e_login_reason why) {
    // Closing the connections can report a disconnect, and onDisconnect() would then call show()
    // again with its own reason. The flag stops that while both are closed.
    _showing = true;
    Net::instance().closeLogin();
    Net::instance().closeGate();
    _showing = false;
    // Has to be set before create(), because build() ends in showReason(), which reads it.
    reason = why;
    if (!scene)
        scene = create().detach();
    engine::Director& director = engine::Director::getInstance();
    // Replacing the running scene by itself would stop the timers of its busy indicator.
    if (director.getRunningScene() != scene || director.getNextScene())
        director.replaceScene(scene);
}

void SceneLogin::forgetScene() {
    // The pointer is cleared before the release, so code that runs while the scene is destroyed
    // finds no kept scene, and a second call does nothing.
    if (SceneLogin* kept = std::exchange(scene, nullptr))
        kept->release();
}

bool SceneLogin::loginSceneChosen() {
    const engine::Director& director = engine::Director::getInstance();
    // Goes by type and not by the kept pointer, and a login scene that is only queued counts as
    // well. With no scene in either place the casts give null.
    return dynamic_cast<SceneLogin*>(director.getRunningScene()) || dynamic_cast<SceneLogin*>(director.getNextScene());
}

// ---- connection events ----

void SceneLogin::installConnectionEvents() {
    // The functions are listed in the order the event structure expects: login open, gate open,
    // error, disconnect. They are static and stay installed without a scene, so each tests the
    // kept pointer first.
    Net::instance().setConnectionEvents({onLoginServerOpen, onGateServerOpen, onNetError, onDisconnect});
}

void SceneLogin::onLoginServerOpen() {
    if (scene)
        scene->sendLoginRequest();
}

void SceneLogin::onGateServerOpen() {
    if (scene)
        scene->sendGateLogin();
}

void SceneLogin::onNetError(engine::WebSocket::ErrorCode error) {
    if (scene)
        scene->reset(netErrorText(error));
}

void SceneLogin::onDisconnect() {
    if (!scene) {
        Loading::hide(nullptr);
    } else if (Loading::get(scene)) {
        // A login step was waiting; without its indicator no time-out would end the attempt.
        scene->reset("common_disconnect");
    }
    // While show() is closing connections the disconnect is expected, and when a login scene is on
    // screen or queued the player is already where show() would lead.
    if (_showing || loginSceneChosen())
        return;
    show(e_login_reason_disconnect);
}

// ---- saved account ----

std::string SceneLogin::savedAccount() { return settings().getStringForKey(kLastEmailKey); }

std::string SceneLogin::savedPassword() {
    const std::string stored = settings().getStringForKey(kPasswordKey);
    if (stored.empty())
        return {};
    // A value that cannot be unprotected comes back as an empty password, which fillSavedAccount()
    // and autoLogin() treat as nothing saved.
    if (engine::SecureStore::isProtected(stored))
        return engine::SecureStore::getInstance().unprotect(stored).value_or("");
    // A value not yet in protected form is still returned for this login, while the stored copy is
    // rewritten through storePassword().
    storePassword(stored);
    return stored;
}

void SceneLogin::saveLogin(const std::string& account, const std::string& password) {
    settings().setStringForKey(kLastEmailKey, account);
    storePassword(password);
}

// Without a key nothing is kept: the player types the password again rather than finding it
// in the clear.
void SceneLogin::storePassword(const std::string& password) {
    std::string stored;
    if (!password.empty())
        stored = engine::SecureStore::getInstance().protect(password).value_or("");
    settings().setStringForKey(kPasswordKey, stored);
}

bool SceneLogin::looksLikeEmail(const std::string& account) {
    const auto at = account.find('@');
    const auto dot = account.find('.');
    return at != std::string::npos && at > 0 && dot != std::string::npos && dot > at && account.back() != '.';
}

// ---- creation ----

engine::RefPtr<SceneLogin> SceneLogin::create() {
    engine::RefPtr<SceneLogin> created(new SceneLogin());
    created->build();
    return created;
}

void SceneLogin::build() {
    // Screens that wait with all touches off may have left them off.
    engine::Director::getInstance().getEventDispatcher().setEnabled(true);
    auto layout = engine::ui::LayoutReader::load(kLayout);
    if (layout) {
        // The design is 640 wide; wider screens show it centred.
        const float visibleWidth = engine::Director::getInstance().getVisibleSize().width;
        // At a visible width of 1136, for example, a 640 wide layout starts at (1136 - 640) / 2 =
        // 248.
        layout->setPositionX((visibleWidth - layout->getContentSize().width) / 2);
        addChild(layout);
    }
    Widget* root = layout.get();
    _label.wrap(root, "Label");
    _account.wrap(root, "TextFieldAccount", nullptr);
    _account.setHint("login_hint_account");
    _password.wrap(root, "TextFieldPassword", nullptr);
    _btnAccountLogin.wrap(root, "BtnAccountLogin", "",
                          [this](Widget* sender, Widget::TouchEventType type) { onBtnAccountLogin(sender, type); });
    _btnDeviceLogin.wrap(root, "BtnDeviceLogin", "",
                         [this](Widget* sender, Widget::TouchEventType type) { onBtnDeviceLogin(sender, type); });
    fillSavedAccount();
    // Comes last because the start reason begins a login at once, and that already uses the label
    // and both buttons.
    showReason();
}

void SceneLogin::fillSavedAccount() {
    const std::string account = savedAccount();
    const std::string password = savedPassword();
    // A saved account equal to the device id marks an earlier device login, so there is nothing
    // for the player to see in the fields.
    if (account.empty() || password.empty() || account == Utility::deviceID())
        return;
    _account.setString(account);
    _password.setString(password);
}

void SceneLogin::showReason() {
    switch (reason) {
    // Only a fresh start logs in by itself. The other reasons show their text and wait for a
    // button, so a player who was kicked out is not sent straight back in.
    case e_login_reason_start: autoLogin(); return;
    case e_login_reason_disconnect: _label.setLocalString("common_disconnect"); return;
    case e_login_reason_kick_out: _label.setLocalString("login_kick_out"); return;
    case e_login_reason_switch_account: _label.setLocalString("login_please_login"); return;
    }
}

void SceneLogin::onExit() {
    // Answers that arrive after the scene has left the screen must no longer reach it.
    _handlers.clear();
    engine::Scene::onExit();
}

// ---- buttons ----

void SceneLogin::onBtnAccountLogin(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    const std::string account = _account.getStringValue();
    const std::string password = _password.getStringValue();
    if (const char* problem = accountLoginProblem(account, password)) {
        MessageWindow::showKey(problem);
        return;
    }
    // Kept until the login server answers: sendLoginRequest() reads them once the connection is
    // open, and saveLogin() stores them after acceptance.
    tempAccount = account;
    tempPWD = password;
    doLogin(common::code::kAccountLogin);
}

void SceneLogin::onBtnDeviceLogin(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        doLogin(common::code::kDeviceLogin);
}

// ---- the login steps ----

void SceneLogin::autoLogin() {
    const std::string account = savedAccount();
    const std::string password = savedPassword();
    // The same test as in fillSavedAccount(): without a complete saved account, or after a device
    // login, the device id is used again.
    if (account.empty() || password.empty() || account == Utility::deviceID()) {
        doLogin(common::code::kDeviceLogin);
        return;
    }
    tempAccount = account;
    tempPWD = password;
    doLogin(common::code::kAccountLogin);
}

// Only starts the chain. The request goes out when onLoginServerOpen() reports the connection, the
// reply leads to the gate, and onGateServerOpen() sends the second login. The buttons stay off
// until reset(), so no second attempt can begin in between.
void SceneLogin::doLogin(std::uint16_t loginFlag) {
    flag = loginFlag;
    _label.setLocalString("login_logining");
    setButtonsEnabled(false);
    registerHandlers();
    Net::instance().connectLogin();
    Loading::show(this, kConnectTimeout, false, [this] { onLoginTimeout(); });
}

void SceneLogin::sendLoginRequest() {
    msg_c2l_login request;
    if (flag == common::code::kDeviceLogin) {
        // Storing the device id as the account, with an empty password, lets saveLogin() record
        // this as a device login that later starts recognise.
        tempAccount = Utility::deviceID();
        tempPWD.clear();
        request.set_device_id(tempAccount);
    } else {
        request.set_account(tempAccount);
        request.set_password(tempPWD);
    }
    request.set_version(Utility::toInt32(Config::instance().val("GameVersion")));
    Net::instance().send(ID1_CL, ID2_C2L_LOGIN, flag, &request);
    restartTimeout(kStepTimeout);
}

void SceneLogin::onMsgL2CLogin(const tagNetPacketHead* head, const msg_l2c_login* parsed) {
    // The code is tested before the body, so a refusal does not need a parsed message.
    if (head->code != common::code::kLoginAccepted) {
        onLoginFailed(loginRefusal(head->code));
        return;
    }
    // An accepted reply without a readable body leaves the step's time limit running, and that
    // ends the attempt.
    if (!parsed)
        return;
    const msg_l2c_login& reply = *parsed;
    Net::instance().closeLogin();
    // Saved only after acceptance, so a mistyped password does not replace one that worked.
    saveLogin(tempAccount, tempPWD);
    if (reply.has_account())
        settings().setStringForKey(kBindEmailKey, reply.account());
    // The uid and the session key have to be in place before the gate opens, because
    // sendGateLogin() proves the login with them.
    me->uid = reply.uid();
    sessionKey = reply.sessionkey();
    // The time limit set by sendLoginRequest() goes on covering this connection until
    // sendGateLogin() starts a new one.
    Net::instance().connectGate(reply.serverip() + ":" + std::to_string(reply.serverport()));
}

void SceneLogin::sendGateLogin() {
    msg_c2ga_login request;
    request.set_uid(me->uid);
    request.set_sessionkey(sessionKey);
    Net::instance().send(ID1_CGA, ID2_C2GA_LOGIN, 0, &request);
    restartTimeout(kStepTimeout);
}

void SceneLogin::onMsgGA2CLogin(const tagNetPacketHead* head) {
    Loading::hide(this);
    if (head->code != common::code::kGateAccepted) {
        onLoginFailed("login_failed_2");
        return;
    }
    // Forgetting the kept scene may drop the last reference to this one.
    engine::RefPtr<SceneLogin> self(this);
    MainLogic::instance().onLoginSuccess();
    // With no scene kept, a later disconnect is no longer taken for a failed login step, and the
    // next show() builds a new scene.
    forgetScene();
    SceneSwitch::switchScene(e_scene_lobby);
    // Sent only now that the gate has accepted the player. The lobby draws what me holds on entry
    // and redraws when the profile reply arrives.
    requestPlayerData();
}

// The answers fill me, the friend list and the achievements through the pre-handlers.
void SceneLogin::requestPlayerData() {
    msg_c2g_get_user_info userInfo;
    userInfo.set_uid(me->uid);
    Net::instance().send(ID1_CG_ACCOUNT, ID2_C2G_GET_USER_INFO, 0, &userInfo);
    // This request has no body; the code alone asks for the full list.
    Net::instance().send(ID1_CW_FRIEND, ID2_C2W_GET_FRIEND_LIST, common::code::kFullFriendList);
    msg_c2g_achievement_info achievements;
    achievements.set_playerid(static_cast<std::uint32_t>(me->uid));
    Net::instance().send(ID1_CG_ACHIEVEMENT, ID2_C2G_ACHIEVEMENT_INFO, 0, &achievements);
}

void SceneLogin::registerHandlers() {
    _handlers.add(this, {ID1_CL, ID2_L2C_LOGIN, kL2CHandler, &SceneLogin::onMsgL2CLogin});
    _handlers.add(this, {ID1_CGA, ID2_GA2C_LOGIN, kGA2CHandler, &SceneLogin::onMsgGA2CLogin});
}

void SceneLogin::restartTimeout(int seconds) {
    // Replacing the indicator gives each step its full time instead of the remainder of the step
    // before.
    Loading::hide(this);
    Loading::show(this, seconds, false, [this] { onLoginTimeout(); });
}

// ---- failures ----

void SceneLogin::onLoginFailed(const std::string& textKey) {
    // A refusal can come from either server, so both connections are closed. reset() follows, so
    // its text is the one that stays even if closing reports a disconnect.
    Net::instance().closeLogin();
    Net::instance().closeGate();
    reset(textKey);
}

void SceneLogin::onLoginTimeout() {
    Net::instance().closeLogin();
    Net::instance().closeGate();
    reset("login_timeout");
}

// Returns the scene to its idle state for another try. Clearing the uid and session key keeps a
// half-finished login from leaving its identity behind. Connections are left to the callers.
void SceneLogin::reset(const std::string& textKey) {
    Loading::hide(this);
    _label.setLocalString(textKey);
    setButtonsEnabled(true);
    me->uid = 0;
    sessionKey.clear();
}

void SceneLogin::setButtonsEnabled(bool enabled) {
    _btnAccountLogin.setEnabled(enabled);
    _btnDeviceLogin.setEnabled(enabled);
}
