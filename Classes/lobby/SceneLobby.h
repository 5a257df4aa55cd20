#pragma once

#include "PB/message.pb.h"
#include "ui/ButtonWrapper.h"
#include "ui/ImageViewWrapper.h"

#include "net/NetHandlers.h"

#include "engine/base/Scene.h"
#include "engine/ui/Widget.h"

#include <array>
#include <cstdint>

struct tagNetPacketHead;

namespace engine::ui {
class ImageView;
class LoadingBar;
class Text;
class TextAtlas;
class TextBMFont;
} // namespace engine::ui

class LobbyFriend;
class LobbyLeaderBoard;
class LobbyMain;
class LobbySetting;

// The scene between login and the game rooms: the player's figures along the top, a big logo
// for the panel or game on show, four tab panels (the game grid, friends, leaderboards,
// settings) and a permanent get-chips button. It is created anew for every visit.
class SceneLobby : public engine::Scene {
public:
    static constexpr const char* kLayout = "Lobby.json";
    static constexpr const char* kGetChipsLayout = "BtnGetChips.json";
    static constexpr const char* kEffectLayout = "Effect_GetFreeChips.json";
    static constexpr const char* kAnimation = "Animation0";
    static constexpr const char* kBackground = "GUI/Lobby/StripeBG.png";
    static constexpr const char* kMusic = "Sound/music_lobby.mp3";
    static constexpr const char* kTabSound = "Sound/sfx_ui_buttons.mp3";
    static constexpr const char* kCollectSound = "Sound/Chips_WinLarge.mp3";
    static constexpr std::int32_t kTabGroup = 2;
    static constexpr float kFadeSeconds = 0.2f;
    // Right edge of the screen minus this is where the get-chips button starts.
    static constexpr float kGetChipsInset = 230;
    static constexpr int kPanelZ = 3;
    static constexpr int kEffectZ = 100;

    enum Logo {
        kLogoLobby,
        kLogoFriend,
        kLogoLeaderBoard,
        kLogoSetting,
        kLogoBaccarat,
        kLogoRoulette,
        kLogoSlots,
        kLogoVideoPoker,
        kLogoTexasHoldem,
        kLogoCount
    };

    static engine::RefPtr<SceneLobby> create();

    void onBtnLobby(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnFriends(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnLeaderboards(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnSettings(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnMessage(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnShop(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    // The own profile, from the player model: nothing is asked of the server.
    void onTouchFace(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);

    // The game grid shows a game's rooms: its logo replaces the lobby's, and the lobby tab
    // lets go so that touching it again brings the home grid back.
    void onBtnSlots();
    void onBtnBaccarat();
    void onBtnVideoPoker();
    void onBtnRoulette();
    void onBtnTexasHoldem();

    void showLogoExclusively(engine::Node* logo);
    void showNodeExclusive(engine::Node* panel);
    void setUserInfo();
    void onEffectGetFreeChipsFinish();

    void onMsgAttrUpdate(const tagNetPacketHead* head, const msg_g2c_attr_update& update);
    void onMsgUserInfo(const tagNetPacketHead* head, const msg_user_info& info);
    void onMsgSetUserInfo(const tagNetPacketHead* head, const msg_g2c_set_user_info& profile);
    void onMsgFreeChips(const tagNetPacketHead* head);
    void onMsgAchievementInfo(const tagNetPacketHead* head);
    void onMsgAchievementInfoUpdate(const tagNetPacketHead* head);
    void onMsgAchievementGetReward(const tagNetPacketHead* head);

    void onEnter() override;
    void onExit() override;

    LobbyMain* getLobbyMain() const { return _main.get(); }
    engine::Node* getLogo(Logo logo) const { return _logos[logo]; }

private:
    SceneLobby() = default;
    void build();
    void buildTabs(engine::ui::Widget* root);
    void buildLogos(engine::ui::Widget* root);
    void findPlayerWidgets(engine::ui::Widget* root);
    void buildGetChips();
    void buildEffect();
    void buildPanels();
    void showLobbyTab();
    void showTab(Logo logo, engine::Node* panel);
    void showGame(Logo logo);
    void showExp();
    void showFace();
    void showAchievementBadge();
    void registerHandlers();

    ButtonWrapper _btnLobby;
    ButtonWrapper _btnFriends;
    ButtonWrapper _btnLeaderboards;
    ButtonWrapper _btnSettings;
    ButtonWrapper _btnMessage;
    std::array<engine::ui::Widget*, kLogoCount> _logos{};
    // Every logo but the lobby's carries a text picture of its language.
    std::array<ImageViewWrapper, kLogoCount - 1> _logoLabels;

    engine::ui::Text* _userName = nullptr;
    engine::ui::TextBMFont* _vipLevel = nullptr;
    engine::ui::TextBMFont* _chipLabel = nullptr;
    engine::ui::TextBMFont* _goldLabel = nullptr;
    engine::ui::TextBMFont* _likeLabel = nullptr;
    engine::ui::ImageView* _face = nullptr;
    engine::ui::TextAtlas* _levelLabel = nullptr;
    engine::ui::LoadingBar* _exp = nullptr;
    engine::ui::Widget* _newAchievement = nullptr;

    engine::RefPtr<engine::ui::Widget> _getChips;
    engine::RefPtr<engine::ui::Widget> _effect;

    engine::RefPtr<LobbyMain> _main;
    engine::RefPtr<LobbyFriend> _friend;
    engine::RefPtr<LobbyLeaderBoard> _leaderBoard;
    engine::RefPtr<LobbySetting> _setting;
    NetHandlers _handlers;
};
