// Sections: creation · entering and leaving · tabs and logos · the player's figures ·
// handlers.

#include "lobby/SceneLobby.h"

#include "PB/message.pb.h"
#include "common/ResultCodes.h"
#include "core/Achievements.h"
#include "core/Config.h"
#include "core/UserInfo.h"
#include "core/Utility.h"
#include "lobby/LobbyFriend.h"
#include "lobby/LobbyLeaderBoard.h"
#include "lobby/LobbyMain.h"
#include "lobby/LobbySetting.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "ui/TouchEnded.h"
#include "windows/GiftShopWindow.h"
#include "windows/ShopWindow.h"
#include "windows/UserInfoWindow.h"

#include "engine/2d/Sprite.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"

#include <string>

using engine::ui::Helper;
using engine::ui::Widget;

namespace {

// These names go into the kHandlers table in registerHandlers(), one for each entry.
constexpr const char* kAttrUpdateHandler = "SceneLobby::onMsgAttrUpdate";
constexpr const char* kUserInfoHandler = "SceneLobby::onMsgUserInfo";
constexpr const char* kSetUserInfoHandler = "SceneLobby::onMsgSetUserInfo";
constexpr const char* kFreeChipsHandler = "SceneLobby::onMsgFreeChips";
constexpr const char* kAchievementInfoHandler = "SceneLobby::onMsgAchievementInfo";
constexpr const char* kAchievementUpdateHandler = "SceneLobby::onMsgAchievementInfoUpdate";
constexpr const char* kAchievementRewardHandler = "SceneLobby::onMsgAchievementGetReward";

// In the order of SceneLobby::Logo.
constexpr const char* kLogoNames[SceneLobby::kLogoCount] = {
    "Lobby", "Friend", "LeaderBoard", "Setting", "Baccarat", "Roulette", "Slots", "VideoPoker", "TexasHoldem"};
// The text picture of each logo after the lobby's.
constexpr const char* kLogoLabels[SceneLobby::kLogoCount - 1] = {
    "GUI/Lobby/Logo_Friend_Label",     "GUI/Lobby/Logo_LeaderBoard_Label", "GUI/Lobby/Logo_Setting_Label",
    "GUI/Lobby/Logo_Baccarat_Label",   "GUI/Lobby/Logo_Roulette_Label",    "GUI/Lobby/Logo_Slots_Label",
    "GUI/Lobby/Logo_VideoPoker_Label", "GUI/Lobby/Logo_TexasHoldem_Label"};

// Shared by the four tabs and the message button; the shop button and the face open their windows
// without it.
void playTabSound() { engine::AudioEngine::getInstance().playEffect(SceneLobby::kTabSound); }

} // namespace

// ---- creation ----

engine::RefPtr<SceneLobby> SceneLobby::create() {
    // The scene is held by a RefPtr before build() runs, because building already hands this to
    // callbacks and to the game grid.
    engine::RefPtr<SceneLobby> lobby(new SceneLobby());
    lobby->build();
    return lobby;
}

// The order matters: the lookups need the loaded layout, and showLobbyTab() comes last because it
// fades among the logos and panels that the earlier steps have filled in. Depth rises from the
// background at 1 over the layout at 2 and the panels at 3 to the effect at 100.
void SceneLobby::build() {
    auto background = engine::Sprite::create(kBackground);
    background->setAnchorPoint({0, 0});
    addChild(background, 1);
    // This reference ends with build(). Afterwards the scene's child list keeps the layout, and
    // with it the widgets that the raw member pointers refer to.
    auto layout = engine::ui::LayoutReader::load(kLayout);
    if (layout)
        addChild(layout, 2);
    buildTabs(layout.get());
    buildLogos(layout.get());
    findPlayerWidgets(layout.get());
    buildGetChips();
    buildEffect();
    buildPanels();
    showLobbyTab();
}

// Each tab gets a normal and a selected picture. The four tabs share one group, while the message
// button stays outside it, so touching it leaves the current tab checked.
void SceneLobby::buildTabs(Widget* root) {
    _btnLobby.wrap(
        root, "BtnLobby", "", [this](Widget* s, Widget::TouchEventType t) { onBtnLobby(s, t); }, "GUI/Lobby/Lobby.png",
        "GUI/Lobby/Lobby_Select.png");
    _btnFriends.wrap(
        root, "BtnFriends", "", [this](Widget* s, Widget::TouchEventType t) { onBtnFriends(s, t); },
        "GUI/Lobby/Friend.png", "GUI/Lobby/Friend_Select.png");
    _btnLeaderboards.wrap(
        root, "BtnLeaderboards", "", [this](Widget* s, Widget::TouchEventType t) { onBtnLeaderboards(s, t); },
        "GUI/Lobby/LeaderBoard.png", "GUI/Lobby/LeaderBoard_Select.png");
    _btnSettings.wrap(
        root, "BtnSettings", "", [this](Widget* s, Widget::TouchEventType t) { onBtnSettings(s, t); },
        "GUI/Lobby/Setting.png", "GUI/Lobby/Setting_Select.png");
    _btnMessage.wrap(root, "BtnMessage", "", [this](Widget* s, Widget::TouchEventType t) { onBtnMessage(s, t); });
    // The lobby tab starts out checked, which matches the showLobbyTab() call at the end of
    // build().
    _btnLobby.setGroup(kTabGroup, true);
    _btnFriends.setGroup(kTabGroup, false);
    _btnLeaderboards.setGroup(kTabGroup, false);
    _btnSettings.setGroup(kTabGroup, false);
}

void SceneLobby::buildLogos(Widget* root) {
    Widget* logos = Helper::seekWidgetByName(root, "Logo");
    // The index doubles as the Logo value, so kLogoNames has to follow the enum's order; a swapped
    // name would make showTab() bring up the wrong logo.
    for (int i = 0; i < kLogoCount; ++i)
        _logos[i] = Helper::seekWidgetByName(logos, kLogoNames[i]);
    // Labels are shifted by one because the lobby's logo has none: _logoLabels[0] belongs to logo
    // 1, the friends', and _logoLabels[7] to logo 8, Texas Hold'em.
    for (int i = 1; i < kLogoCount; ++i)
        _logoLabels[i - 1].wrap(Helper::seekWidgetByName<engine::ui::ImageView>(_logos[i], "Label"),
                                kLogoLabels[i - 1]);
}

// The pointers found here do not own their widgets. A widget the layout lacks leaves its pointer
// null, which is why the methods that fill the figures test each one first.
void SceneLobby::findPlayerWidgets(Widget* root) {
    _userName = Helper::seekWidgetByName<engine::ui::Text>(root, "LabelUserName");
    _vipLevel = Helper::seekWidgetByName<engine::ui::TextBMFont>(root, "VIPLevel");
    _chipLabel = Helper::seekWidgetByName<engine::ui::TextBMFont>(root, "ChipLabel");
    _goldLabel = Helper::seekWidgetByName<engine::ui::TextBMFont>(root, "GoldLabel");
    _likeLabel = Helper::seekWidgetByName<engine::ui::TextBMFont>(root, "LikeLabel");
    _face = Helper::seekWidgetByName<engine::ui::ImageView>(root, "Face");
    if (_face) {
        // Touches are switched on explicitly so that the picture can act as a button for the
        // player's own profile.
        _face->setTouchEnabled(true);
        _face->addTouchEventListener([this](Widget* s, Widget::TouchEventType t) { onTouchFace(s, t); });
    }
    _levelLabel = Helper::seekWidgetByName<engine::ui::TextAtlas>(root, "LevelLabel");
    _exp = Helper::seekWidgetByName<engine::ui::LoadingBar>(root, "Exp");
    _newAchievement = Helper::seekWidgetByName(root, "NewAchievement");
}

void SceneLobby::buildGetChips() {
    _getChips = engine::ui::LayoutReader::load(kGetChipsLayout);
    // Without its layout the lobby simply runs without this button; onExit() tests the pointer for
    // the same reason.
    if (!_getChips)
        return;
    const float visibleWidth = engine::Director::getInstance().getVisibleSize().width;
    // Measured from the right edge, so it follows the screen's width: at a visible width of 1136
    // the button starts at 1136 - 230 = 906.
    _getChips->setPosition(visibleWidth - kGetChipsInset, 0);
    addChild(_getChips, kPanelZ);
    _getChips->playLayoutAnimation(kAnimation, true);
    if (Widget* button = Helper::seekWidgetByName(_getChips.get(), "Button_9"))
        button->addTouchEventListener([this](Widget* s, Widget::TouchEventType t) { onBtnShop(s, t); });
}

// The effect is loaded once and kept hidden; onMsgFreeChips() shows it for each collection and
// onEffectGetFreeChipsFinish() hides it again.
void SceneLobby::buildEffect() {
    _effect = engine::ui::LayoutReader::load(kEffectLayout);
    if (!_effect)
        return;
    _effect->setAnchorPoint({0, 1});
    _effect->setPosition(5, 820);
    _effect->setVisible(false);
    addChild(_effect, kEffectZ);
}

// All four panels are created up front and stay children of the scene for its whole life.
// Switching tabs only fades them, so a panel is not rebuilt when the player returns to it.
void SceneLobby::buildPanels() {
    _main = LobbyMain::create();
    _friend = LobbyFriend::create();
    _leaderBoard = LobbyLeaderBoard::create();
    _setting = LobbySetting::create();
    for (engine::Node* panel :
         {static_cast<engine::Node*>(_main.get()), static_cast<engine::Node*>(_friend.get()),
          static_cast<engine::Node*>(_leaderBoard.get()), static_cast<engine::Node*>(_setting.get())}) {
        if (!panel)
            continue;
        // Every panel starts hidden; the showLobbyTab() call at the end of build() then brings in
        // the grid alone.
        panel->setVisible(false);
        // Lets a fade of the panel reach its children; otherwise only the panel node's own opacity
        // would change while its content stayed fully visible.
        panel->setCascadeOpacityEnabled(true);
        addChild(panel, kPanelZ);
    }
    // The grid needs this scene to report a chosen game, and it gets it before showLobbyTab()
    // first calls into the grid.
    _main->SetLobby(this);
}

// ---- entering and leaving ----

void SceneLobby::onEnter() {
    engine::Scene::onEnter();
    // The figures are drawn afresh from me on every entry, since changes that came in before the
    // handlers were registered have not reached the labels.
    setUserInfo();
    engine::AudioEngine::getInstance().playBackgroundMusic(kMusic, true);
    GiftShopWindow::preload(this);
    UserInfoWindow::preload(this);
    // Registered on entry and cleared in onExit(), so messages reach this scene only while it is
    // entered.
    registerHandlers();
}

void SceneLobby::onExit() {
    if (_getChips)
        _getChips->releaseLayoutAnimations();
    if (_effect)
        _effect->releaseLayoutAnimations();
    engine::AudioEngine::getInstance().stopBackgroundMusic();
    // The handlers were registered with a plain this, so they have to go before the scene can be
    // destroyed.
    _handlers.clear();
    engine::Scene::onExit();
}

// ---- tabs and logos ----

void SceneLobby::onBtnLobby(Widget*, Widget::TouchEventType type) {
    // The listener hears of the other phases of a touch too. Acting on the end alone makes one tap
    // play one sound and switch once; the other button handlers filter in the same way.
    if (!touchEnded(type))
        return;
    playTabSound();
    showLobbyTab();
}

void SceneLobby::onBtnFriends(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    playTabSound();
    // Logo and panel are passed as a pair; nothing in showTab() checks that they belong together.
    showTab(kLogoFriend, _friend.get());
}

void SceneLobby::onBtnLeaderboards(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    playTabSound();
    showTab(kLogoLeaderBoard, _leaderBoard.get());
}

void SceneLobby::onBtnSettings(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    playTabSound();
    showTab(kLogoSetting, _setting.get());
}

void SceneLobby::onBtnMessage(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        playTabSound();
}

void SceneLobby::onBtnShop(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        ShopWindow::show();
}

void SceneLobby::onTouchFace(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        UserInfoWindow::show(me);
}

// Used both for the first display and for the lobby tab. Fading in the grid panel is not enough
// after a game was chosen, because the rooms appear inside that same panel, so the grid is also
// told to go back to its home page.
void SceneLobby::showLobbyTab() {
    showTab(kLogoLobby, _main.get());
    _main->onBtnLobby();
}

// Logos and panels are two separate sets, each with one member on show, so each is faded on its
// own.
void SceneLobby::showTab(Logo logo, engine::Node* panel) {
    showLogoExclusively(_logos[logo]);
    showNodeExclusive(panel);
}

void SceneLobby::onBtnSlots() { showGame(kLogoSlots); }
void SceneLobby::onBtnBaccarat() { showGame(kLogoBaccarat); }
void SceneLobby::onBtnVideoPoker() { showGame(kLogoVideoPoker); }
void SceneLobby::onBtnRoulette() { showGame(kLogoRoulette); }
void SceneLobby::onBtnTexasHoldem() { showGame(kLogoTexasHoldem); }

// Only the logo changes here, because the rooms appear in the grid panel that is on show already.
// Choosing slots, for example, fades in logo 6 in place of the lobby's logo 0.
void SceneLobby::showGame(Logo logo) {
    showLogoExclusively(_logos[logo]);
    _btnLobby.setChecked(false);
}

void SceneLobby::showLogoExclusively(engine::Node* logo) {
    // The helper is called for every logo along with the chosen one, so it can bring up the match
    // and fade out the rest, whichever was showing before.
    for (engine::Node* each : _logos)
        Utility::fadeNodeExclusively(each, logo, kFadeSeconds);
}

void SceneLobby::showNodeExclusive(engine::Node* panel) {
    // The casts give the list a single element type; the four panel classes differ, and a braced
    // list in a range-for needs one common type.
    for (engine::Node* each :
         {static_cast<engine::Node*>(_main.get()), static_cast<engine::Node*>(_friend.get()),
          static_cast<engine::Node*>(_leaderBoard.get()), static_cast<engine::Node*>(_setting.get())})
        Utility::fadeNodeExclusively(each, panel, kFadeSeconds);
}

// ---- the player's figures ----

void SceneLobby::setUserInfo() {
    if (_userName)
        _userName->setString(me->nickname);
    if (_vipLevel)
        _vipLevel->setString(std::to_string(me->vipLevel));
    // Chips are shortened by a different function than gold and likes. onMsgAttrUpdate() uses the
    // same function for each label; if the two places differed, a figure would change its format
    // on the next update.
    if (_chipLabel)
        _chipLabel->setString(Utility::forShortGE9(me->chips));
    if (_goldLabel)
        _goldLabel->setString(Utility::forShort(me->gold));
    if (_likeLabel)
        _likeLabel->setString(Utility::forShort(me->like));
    showFace();
    if (_levelLabel)
        _levelLabel->setString(std::to_string(me->level));
    showExp();
    showAchievementBadge();
}

void SceneLobby::showExp() {
    // The percentage is worked out from level and experience together, so both are passed on.
    if (_exp)
        _exp->setPercent(Config::instance().expPercentage(me->level, me->exp));
}

void SceneLobby::showFace() { Utility::loadFace(me->sex, me->face, _face); }

void SceneLobby::showAchievementBadge() {
    // Worked out anew from the whole achievement list each time instead of being counted up and
    // down, so the badge also goes out once no reward is left to collect.
    if (_newAchievement)
        _newAchievement->setVisible(Achievements::instance().anyGetable(me->achievements));
}

// Runs as the end callback set in onMsgFreeChips(). It uses _effect untested and relies on that
// method having checked it.
void SceneLobby::onEffectGetFreeChipsFinish() {
    if (engine::ui::LayoutAnimation* animation = _effect->getLayoutAnimation(kAnimation))
        animation->stop();
    _effect->setVisible(false);
}

// ---- handlers ----

void SceneLobby::onMsgAttrUpdate(const tagNetPacketHead* head, const msg_g2c_attr_update& update) {
    // The id is cast to a signed type to compare it with me->uid. Updates about other players are
    // ignored.
    if (static_cast<std::int32_t>(update.playerid()) != me->uid)
        return;
    // The message only tells which label to redraw. The value is read from me, so me has to be up
    // to date before this handler runs.
    switch (update.attr()) {
    case e_attr::exps: showExp(); break;
    case e_attr::level:
        if (_levelLabel)
            _levelLabel->setString(std::to_string(me->level));
        break;
    case e_attr::chip:
        if (_chipLabel)
            _chipLabel->setString(Utility::forShortGE9(me->chips));
        break;
    case e_attr::gold:
        if (_goldLabel)
            _goldLabel->setString(Utility::forShort(me->gold));
        break;
    case e_attr::like:
        if (_likeLabel)
            _likeLabel->setString(Utility::forShort(me->like));
        break;
    case e_attr::viplevels:
        if (_vipLevel)
            _vipLevel->setString(std::to_string(me->vipLevel));
        break;
    // The lobby has no widget for VIP experience, so there is nothing to redraw.
    case e_attr::vipexps: break;
    }
}

void SceneLobby::onMsgUserInfo(const tagNetPacketHead* head, const msg_user_info& info) {
    // A profile of somebody else can arrive as the same message; it must not touch the figures
    // shown here.
    if (info.uid() == me->uid)
        setUserInfo();
}

// The pre-handler has copied the profile into me already.
void SceneLobby::onMsgSetUserInfo(const tagNetPacketHead* head, const msg_g2c_set_user_info& profile) {
    // Only the fields present in the message are redrawn. Face and sex share one test because
    // loadFace() picks the picture from both.
    if (profile.has_face() || profile.has_sex())
        showFace();
    if (profile.has_nickname() && _userName)
        _userName->setString(me->nickname);
}

void SceneLobby::onMsgFreeChips(const tagNetPacketHead* head) {
    // Any other code ends here without animation or sound, and so does a collection when the
    // effect's layout did not load.
    if (head->code != common::code::kFreeChipsCollect || !_effect)
        return;
    _effect->setVisible(true);
    if (engine::ui::LayoutAnimation* animation = _effect->playLayoutAnimation(kAnimation, false))
        animation->setEndCallback([this] { onEffectGetFreeChipsFinish(); });
    engine::AudioEngine::getInstance().playEffect(kCollectSound);
}

// None of the three achievement handlers looks at the packet; each recomputes the badge from the
// list in me.
void SceneLobby::onMsgAchievementInfo(const tagNetPacketHead*) { showAchievementBadge(); }
void SceneLobby::onMsgAchievementInfoUpdate(const tagNetPacketHead*) { showAchievementBadge(); }
void SceneLobby::onMsgAchievementGetReward(const tagNetPacketHead*) { showAchievementBadge(); }

void SceneLobby::registerHandlers() {
    // The table is static and shared by every lobby created, since it holds only ids, names and
    // member pointers. The instance comes in through add(). Handlers with a parsed message and
    // handlers with the head alone stand side by side in it.
    static const NetHandlers::Entry<SceneLobby> kHandlers[] = {
        {ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, kAttrUpdateHandler, &SceneLobby::onMsgAttrUpdate},
        {ID1_CG_ACCOUNT, ID2_G2C_GET_USER_INFO, kUserInfoHandler, &SceneLobby::onMsgUserInfo},
        {ID1_CG_ACCOUNT, ID2_G2C_SET_USER_INFO, kSetUserInfoHandler, &SceneLobby::onMsgSetUserInfo},
        {ID1_CG, ID2_G2C_GET_FREE_CHIPS, kFreeChipsHandler, &SceneLobby::onMsgFreeChips},
        {ID1_CG_ACHIEVEMENT, ID2_G2C_ACHIEVEMENT_INFO, kAchievementInfoHandler, &SceneLobby::onMsgAchievementInfo},
        {ID1_CG_ACHIEVEMENT, ID2_G2C_ACHIEVEMENT_INFO_UPDATE, kAchievementUpdateHandler,
         &SceneLobby::onMsgAchievementInfoUpdate},
        {ID1_CG_ACHIEVEMENT, ID2_G2C_ACHIEVEMENT_GET_REWARD, kAchievementRewardHandler,
         &SceneLobby::onMsgAchievementGetReward},
    };
    _handlers.add(this, kHandlers);
}
