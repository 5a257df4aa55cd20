#pragma once

#include "PB/message.pb.h"
#include "ui/ButtonWrapper.h"
#include "ui/GridView.h"
#include "ui/InputWrapper.h"
#include "ui/TextWrapper.h"

#include "net/NetHandlers.h"

#include "engine/base/Layer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <string>

struct tagNetPacketHead;

// The lobby's settings panel: the account in use, switching accounts and binding the device
// account to an e-mail account on one page; music and effect volumes and the language on the
// other. Volumes take effect at once and are stored when the panel leaves the scene; the bind
// password goes to the server only.
class LobbySetting : public engine::Layer {
public:
    static constexpr const char* kLayout = "Setting.json";
    static constexpr std::int32_t kPageGroup = 4;
    // The language buttons: the current language shows checked.
    static constexpr std::int32_t kLanguageGroup = 5;
    static constexpr int kBindTimeout = 5;
    static constexpr int kDefaultVolume = 100;
    // Settings keys.
    static constexpr const char* kMusicVolumeKey = "musicVolume";
    static constexpr const char* kEffectVolumeKey = "effectVolume";
    // Header code of an accepted bind.

    static engine::RefPtr<LobbySetting> create();

    void onBtnAccount(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnAudio(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnSwitchAccount(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void confirmSwitchAccount(bool ok);
    void onBtnBindAccount(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnChinese(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnEnglish(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onSliderMusic(engine::ui::Slider* sender, engine::ui::Slider::EventType type);
    void onSliderEffect(engine::ui::Slider* sender, engine::ui::Slider::EventType type);

    // Shows why the pair cannot be sent, and then answers false.
    static bool checkAccountAndPasswordFormat(const std::string& account, const std::string& password);
    void onBindAccountTimeout();
    void onMsgBindAccount(const tagNetPacketHead* head, const msg_g2c_bind_account* parsed);

    void onExit() override;

private:
    LobbySetting() = default;

    void build();
    void wrapAccountPage(engine::ui::Widget* root);
    void wrapAudioPage(engine::ui::Widget* root);
    void showAccounts();
    void applyStoredVolumes();
    void showPage(engine::ui::Widget* page);
    void setBindEnabled(bool enabled);
    void endBindRequest();

    engine::RefPtr<GridView> _grid;
    engine::RefPtr<engine::ui::Widget> _accountPage;
    engine::RefPtr<engine::ui::Widget> _audioPage;
    ButtonWrapper _btnAccount;
    ButtonWrapper _btnAudio;
    ButtonWrapper _btnSwitch;
    ButtonWrapper _btnBind;
    ButtonWrapper _btnChinese;
    ButtonWrapper _btnEnglish;
    TextWrapper _currAccount;
    TextWrapper _boundAccount;
    InputWrapper _fieldAccount;
    InputWrapper _fieldPassword;
    engine::RefPtr<engine::ui::Slider> _musicVolume;
    engine::RefPtr<engine::ui::Slider> _effectVolume;
    NetHandlers _handlers;
};
