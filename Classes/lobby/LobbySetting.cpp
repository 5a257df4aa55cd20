// Sections: creation · pages · account (switch, bind) · audio and language · leaving.

#include "lobby/LobbySetting.h"

#include "PB/message.pb.h"
#include "common/ResultCodes.h"
#include "core/Loading.h"
#include "core/Localization.h"
#include "core/Strings.h"
#include "core/Utility.h"
#include "lobby/SceneLogin.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "ui/MessageWindow.h"
#include "ui/TouchEnded.h"

#include "engine/audio/AudioEngine.h"
#include "engine/io/UserDefault.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"

using engine::ui::Slider;
using engine::ui::Widget;

namespace {

constexpr const char* kBindHandler = "LobbySetting::onMsgBindAccount";
constexpr const char* kNormalPic = "GUI/Setting/BtnNormal.png";
constexpr const char* kPressedPic = "GUI/Setting/BtnPressed.png";
// The layout takes the whole 8 x 8 cells of the panel's grid.
constexpr int kLayoutCells = 8;

// Gives text keys, not finished texts. The accepted code is covered as well as the refusals, so
// onMsgBindAccount uses it for both outcomes.
const char* bindReplyText(std::uint16_t code) {
    switch (code) {
    case common::code::kAccountBound: return "setting_bind_success";
    case 28: return "setting_bind_failed";
    case 29: return "setting_bind_device_binded";
    case 30: return "setting_bind_account_occupied";
    default: return "";
    }
}

engine::UserDefault& settings() { return engine::UserDefault::getInstance(); }

// Sliders and stored settings hold whole percents, while the audio engine is given a fraction: 40
// becomes 0.4.
float volumeOf(int percent) { return static_cast<float>(percent) / 100.0f; }

} // namespace

// ---- creation ----

engine::RefPtr<LobbySetting> LobbySetting::create() {
    engine::RefPtr<LobbySetting> created(new LobbySetting());
    created->build();
    return created;
}

// The order matters: the pages must be found before the wrap methods search in them, and the
// sliders before the stored volumes are set on them.
void LobbySetting::build() {
    _grid = GridView::create();
    addChild(_grid);
    auto layout = engine::ui::LayoutReader::load(kLayout);
    // Without the layout the panel stays an empty grid. The sliders are then null, so onExit
    // leaves the stored volumes as they are.
    if (!layout)
        return;
    _grid->add(layout, kLayoutCells, kLayoutCells);
    Widget* root = layout.get();
    _btnAccount.wrap(
        root, "BtnAccount", "", [this](Widget* sender, Widget::TouchEventType type) { onBtnAccount(sender, type); },
        kNormalPic, kPressedPic);
    _btnAudio.wrap(
        root, "BtnAudio", "", [this](Widget* sender, Widget::TouchEventType type) { onBtnAudio(sender, type); },
        kNormalPic, kPressedPic);
    // The account button starts as the chosen one of its group, which has to match the page that
    // showPage opens below.
    _btnAccount.setGroup(kPageGroup, true);
    _btnAudio.setGroup(kPageGroup, false);
    _accountPage = engine::RefPtr<Widget>(engine::ui::Helper::seekWidgetByName(root, "Account"));
    _audioPage = engine::RefPtr<Widget>(engine::ui::Helper::seekWidgetByName(root, "Audio"));
    wrapAccountPage(root);
    wrapAudioPage(root);
    showPage(_accountPage.get());
    showAccounts();
    applyStoredVolumes();
}

// Searches only the account page, or the whole layout if that page was not found.
void LobbySetting::wrapAccountPage(Widget* root) {
    Widget* page = _accountPage ? _accountPage.get() : root;
    _currAccount.wrap(page, "LabelCurrAccount");
    _boundAccount.wrap(page, "LabelBoundAccount");
    _btnSwitch.wrap(page, "BtnSwitch", "",
                    [this](Widget* sender, Widget::TouchEventType type) { onBtnSwitchAccount(sender, type); });
    _fieldAccount.wrap(page, "TextFieldAccount", nullptr);
    _fieldAccount.setHint("setting_bind_hint_account");
    _fieldPassword.wrap(page, "TextFieldPassword", nullptr);
    _btnBind.wrap(page, "BtnBind", "",
                  [this](Widget* sender, Widget::TouchEventType type) { onBtnBindAccount(sender, type); });
}

void LobbySetting::wrapAudioPage(Widget* root) {
    Widget* page = _audioPage ? _audioPage.get() : root;
    // A widget that is absent or is not a slider gives null here, so each later use of the two
    // sliders checks for it first.
    _musicVolume =
        engine::RefPtr<Slider>(dynamic_cast<Slider*>(engine::ui::Helper::seekWidgetByName(page, "SliderMusicVolume")));
    _effectVolume =
        engine::RefPtr<Slider>(dynamic_cast<Slider*>(engine::ui::Helper::seekWidgetByName(page, "SliderEffectVolume")));
    if (_musicVolume)
        _musicVolume->addEventListener([this](Slider* sender, Slider::EventType type) { onSliderMusic(sender, type); });
    if (_effectVolume)
        _effectVolume->addEventListener(
            [this](Slider* sender, Slider::EventType type) { onSliderEffect(sender, type); });
    _btnChinese.wrap(
        page, "BtnChinese", "", [this](Widget* sender, Widget::TouchEventType type) { onBtnChinese(sender, type); },
        kNormalPic, kPressedPic);
    _btnEnglish.wrap(
        page, "BtnEnglish", "", [this](Widget* sender, Widget::TouchEventType type) { onBtnEnglish(sender, type); },
        kNormalPic, kPressedPic);
    // Any language other than "cn" marks the English button, so exactly one of the two starts out
    // chosen.
    const bool chinese = Strings::instance().getLanguage() == "cn";
    _btnChinese.setGroup(kLanguageGroup, chinese);
    _btnEnglish.setGroup(kLanguageGroup, !chinese);
}

// Fills both account labels from the stored settings, not from the server. The last login name may
// be the device ID; a fixed text is then shown in place of the raw ID.
void LobbySetting::showAccounts() {
    const std::string lastEmail = settings().getStringForKey(SceneLogin::kLastEmailKey);
    if (lastEmail == Utility::deviceID())
        _currAccount.setLocalString("setting_device_id");
    else
        _currAccount.setString(lastEmail);
    const std::string bound = settings().getStringForKey(SceneLogin::kBindEmailKey);
    if (bound.empty())
        _boundAccount.setLocalString("setting_no_account");
    else
        _boundAccount.setString(bound);
    // Binding is offered only while no bound account is stored. As this is read from the settings,
    // the form is also disabled when the panel is created again after a bind.
    setBindEnabled(bound.empty());
}

// A volume that was never stored counts as kDefaultVolume, which is full volume. The audio engine
// gets both values even if a slider is missing from the layout.
void LobbySetting::applyStoredVolumes() {
    const int music = settings().getIntegerForKey(kMusicVolumeKey, kDefaultVolume);
    const int effect = settings().getIntegerForKey(kEffectVolumeKey, kDefaultVolume);
    if (_musicVolume)
        _musicVolume->setPercent(music);
    if (_effectVolume)
        _effectVolume->setPercent(effect);
    engine::AudioEngine::getInstance().setBackgroundMusicVolume(volumeOf(music));
    engine::AudioEngine::getInstance().setEffectsVolume(volumeOf(effect));
}

// ---- pages ----

void LobbySetting::onBtnAccount(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        showPage(_accountPage.get());
}

void LobbySetting::onBtnAudio(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        showPage(_audioPage.get());
}

// Comparing each page with the wanted one shows that page and hides the other in a single pass, so
// two pages are not left on top of each other.
void LobbySetting::showPage(Widget* page) {
    if (_accountPage)
        _accountPage->setVisible(page == _accountPage.get());
    if (_audioPage)
        _audioPage->setVisible(page == _audioPage.get());
}

// ---- account ----

void LobbySetting::onBtnSwitchAccount(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    // Nothing changes until the player answers; the answer arrives in confirmSwitchAccount, where
    // a refusal leaves everything as it is.
    MessageWindow::showKey("setting_switch_account_confirm", [this](bool ok) { confirmSwitchAccount(ok); });
}

void LobbySetting::confirmSwitchAccount(bool ok) {
    if (ok)
        SceneLogin::show(e_login_reason_switch_account);
}

// The login scene checks its account field by the same rule.
bool LobbySetting::checkAccountAndPasswordFormat(const std::string& account, const std::string& password) {
    // Only the first problem is reported, in the order of the fields. With both fields empty the
    // player is asked for the account, and for the password only once the account passes.
    const char* problem = nullptr;
    if (account.empty())
        problem = "setting_please_input_account";
    else if (!SceneLogin::looksLikeEmail(account))
        problem = "setting_please_input_email";
    else if (password.empty())
        problem = "setting_please_input_password";
    if (problem)
        MessageWindow::showKey(problem);
    return problem == nullptr;
}

// Starts one bind request: check the input, register for the reply, send, then block touches and
// wait. It ends in onMsgBindAccount or, after kBindTimeout seconds, in onBindAccountTimeout.
void LobbySetting::onBtnBindAccount(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    const std::string account = _fieldAccount.getStringValue();
    const std::string password = _fieldPassword.getStringValue();
    if (!checkAccountAndPasswordFormat(account, password))
        return;
    // The handler is there only for the sake of a request: it is added before sending, so that the
    // reply cannot be missed, and endBindRequest removes it when the reply comes.
    _handlers.add(this, {ID1_CG_ACCOUNT, ID2_G2C_BIND_ACCOUNT, kBindHandler, &LobbySetting::onMsgBindAccount});
    msg_c2g_bind_account request;
    request.set_account(account);
    request.set_password(password);
    Net::instance().send(ID1_CG_ACCOUNT, ID2_C2G_BIND_ACCOUNT, 0, &request);
    // Keeps the player from sending a second request or leaving by touch meanwhile. The reply and
    // the timeout both turn input on again; a further way of ending the wait would have to do so
    // too.
    Utility::setTouchInput(false);
    Loading::show(this, kBindTimeout, true, [this] { onBindAccountTimeout(); });
}

// The handler stays registered: a late reply still binds the account on screen.
void LobbySetting::onBindAccountTimeout() {
    // Unlike endBindRequest, this ends the waiting on screen but does not remove the handler.
    Loading::hide(this);
    Utility::setTouchInput(true);
    MessageWindow::showKey("setting_bind_failed");
}

void LobbySetting::onMsgBindAccount(const tagNetPacketHead* head, const msg_g2c_bind_account* parsed) {
    // Comes before the code is looked at, so that a refusal also frees the screen and the player
    // can correct the input and try again.
    endBindRequest();
    if (head->code != common::code::kAccountBound) {
        MessageWindow::showKey(bindReplyText(head->code));
        return;
    }
    if (!parsed)
        return;
    const msg_g2c_bind_account& reply = *parsed;
    // showAccounts reads this key when the panel is next built, so storing the account is what
    // keeps the form disabled from then on.
    if (reply.has_account())
        settings().setStringForKey(SceneLogin::kBindEmailKey, reply.account());
    _boundAccount.setString(reply.account());
    setBindEnabled(false);
    MessageWindow::showKey(bindReplyText(head->code));
}

void LobbySetting::endBindRequest() {
    Loading::hide(this);
    Utility::setTouchInput(true);
    _handlers.remove(ID1_CG_ACCOUNT, ID2_G2C_BIND_ACCOUNT);
}

// The two fields and the button change together, so there is no field left open without a button
// to send it.
void LobbySetting::setBindEnabled(bool enabled) {
    _fieldAccount.setEnabled(enabled);
    _fieldPassword.setEnabled(enabled);
    _btnBind.setEnabled(enabled);
}

// ---- audio and language ----

void LobbySetting::onSliderMusic(Slider* sender, Slider::EventType type) {
    // The new volume is heard while the slider moves, but it is not written to the settings here;
    // onExit does that once for both sliders.
    if (type != Slider::EventType::ON_PERCENTAGE_CHANGED || !sender)
        return;
    engine::AudioEngine::getInstance().setBackgroundMusicVolume(volumeOf(sender->getPercent()));
}

void LobbySetting::onSliderEffect(Slider* sender, Slider::EventType type) {
    if (type != Slider::EventType::ON_PERCENTAGE_CHANGED || !sender)
        return;
    engine::AudioEngine::getInstance().setEffectsVolume(volumeOf(sender->getPercent()));
}

void LobbySetting::onBtnChinese(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        Localization::setLanguage("cn");
}

void LobbySetting::onBtnEnglish(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        Localization::setLanguage("en");
}

// ---- leaving ----

void LobbySetting::onExit() {
    // Cleared first, so that a bind reply arriving after this finds no handler of a panel that has
    // left the scene.
    _handlers.clear();
    // The slider itself holds the current value, as a whole percent, the same form that
    // applyStoredVolumes reads back. A missing slider leaves the stored value alone.
    if (_musicVolume)
        settings().setIntegerForKey(kMusicVolumeKey, _musicVolume->getPercent());
    if (_effectVolume)
        settings().setIntegerForKey(kEffectVolumeKey, _effectVolume->getPercent());
    engine::Layer::onExit();
}
