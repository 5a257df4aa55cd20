#pragma once

#include "PB/message.pb.h"
#include "common/ResultCodes.h"
#include "ui/ButtonWrapper.h"
#include "ui/InputWrapper.h"
#include "ui/TextWrapper.h"

#include "net/NetHandlers.h"

#include "engine/base/Scene.h"
#include "engine/network/WebSocket.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <string>

struct tagNetPacketHead;

// Why the login scene is shown, and so what it says.
enum e_login_reason : std::int32_t {
    e_login_reason_start = 0,          // first start: logs in by itself
    e_login_reason_disconnect = 1,     // "common_disconnect"
    e_login_reason_kick_out = 2,       // "login_kick_out"
    e_login_reason_switch_account = 3, // "login_please_login"
};

// From nothing to a session on the gate: the login server checks the account (or the device
// identity) and the version and names the gate; the gate takes the session key; then the
// lobby opens. The scene object is kept for reuse until a gate login succeeds, so its creation
// (and the auto-login of a first start) runs only once per visit.
class SceneLogin : public engine::Scene {
public:
    static constexpr const char* kLayout = "Login.json";
    // Seconds: connecting to the login server, then each login step.
    static constexpr int kConnectTimeout = 20;
    static constexpr int kStepTimeout = 10;
    // The kinds of login; also the code of the login request.
    // Settings keys.
    static constexpr const char* kLastEmailKey = "lastEmail";
    static constexpr const char* kPasswordKey = "passWord";
    static constexpr const char* kBindEmailKey = "bindEmail";

    // The scene kept for reuse, holding one reference of its own; null once a gate login
    // succeeded. Only show() sets it and only forgetScene() drops it.
    static inline SceneLogin* scene = nullptr;
    static inline e_login_reason reason = e_login_reason_start;
    // The login under way: common::code::kDeviceLogin or common::code::kAccountLogin.
    static inline std::uint16_t flag = common::code::kDeviceLogin;
    static inline std::string tempAccount;
    static inline std::string tempPWD;
    static inline std::string sessionKey;

    // Closes both connections, then runs the kept scene or a new one.
    static void show(e_login_reason why);
    static void forgetScene();
    // Hands Net's connection events to the login flow; start-up calls it once.
    static void installConnectionEvents();

    static void onLoginServerOpen();
    static void onGateServerOpen();
    // The connections stay as they are; the scene shows what went wrong and waits.
    static void onNetError(engine::WebSocket::ErrorCode error);
    // The gate connection closed.
    static void onDisconnect();

    // The account of the last accepted login: the device identity after a device login.
    static std::string savedAccount();
    // Decrypted. A value found in the clear is used this once and stored protected from then on.
    static std::string savedPassword();
    static void saveLogin(const std::string& account, const std::string& password);
    // An at sign, not first; a dot after the first at sign; no dot at the end.
    static bool looksLikeEmail(const std::string& account);

    void onBtnAccountLogin(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnDeviceLogin(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);

    void doLogin(std::uint16_t loginFlag);
    void autoLogin();
    void reset(const std::string& textKey);
    void onLoginFailed(const std::string& textKey);
    void onLoginTimeout();

    void onMsgL2CLogin(const tagNetPacketHead* head, const msg_l2c_login* parsed);
    void onMsgGA2CLogin(const tagNetPacketHead* head);

    void onExit() override;

private:
    SceneLogin() = default;
    static engine::RefPtr<SceneLogin> create();
    static bool loginSceneChosen();
    static void storePassword(const std::string& password);

    void build();
    void fillSavedAccount();
    void showReason();
    void registerHandlers();
    void setButtonsEnabled(bool enabled);
    void restartTimeout(int seconds);
    void sendLoginRequest();
    void sendGateLogin();
    void requestPlayerData();

    // Set while show() closes the connections, whose close handling would show the scene again.
    static inline bool _showing = false;

    TextWrapper _label;
    InputWrapper _account;
    InputWrapper _password;
    ButtonWrapper _btnAccountLogin;
    ButtonWrapper _btnDeviceLogin;
    NetHandlers _handlers;
};
