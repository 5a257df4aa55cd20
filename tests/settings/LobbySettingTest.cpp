/*
 * Drives the lobby's settings panel through taps, typed text, slider touches and faked server
 * replies, and checks what it shows, sends and stores. A test writes the settings store, calls
 * openPanel, which swaps the former panel for a new one, and then works on controls by name. The
 * store, audio engine, strings and handler table outlive a panel, so a second openPanel in a test
 * meets what the first left there. Bind tests take the packet out with sent(), end the wait with
 * fromServer and close the message box with answer.
 */
#include "SettingsTestSupport.h"

#include "engine/audio/AudioEngine.h"
#include "engine/ui/Button.h"

namespace settings_test {
namespace {

using engine::AudioEngine;

// Turns a share of the slider's width into the world point that the host's touches take. On a
// slider 200 wide, share 0.3 gives x = 60 in the slider's own space, at half its height so that
// the touch lands on it.
engine::Vec2 pointOnSlider(const engine::ui::Slider& slider, float share) {
    const engine::Size size = slider.getContentSize();
    return slider.convertToWorldSpace({share * size.width, size.height / 2});
}

TEST_F(SettingsTest, TheAccountPageComesFirstAndTheTabsShowOnePageEach) {
    openPanel();
    EXPECT_TRUE(visible("Setting/Account"));
    EXPECT_FALSE(visible("Setting/Audio"));

    tap("BtnAudio");
    EXPECT_FALSE(visible("Setting/Account"));
    EXPECT_TRUE(visible("Setting/Audio"));

    tap("BtnAccount");
    EXPECT_TRUE(visible("Setting/Account"));
    EXPECT_FALSE(visible("Setting/Audio"));
}

TEST_F(SettingsTest, TheCurrentAccountIsTheDeviceOrTheLastEmailAndTheBoundOneOrNone) {
    // The first and third rows store the device id itself as the last email and expect a
    // translated text in its place. A bound email, as in the third, closes all three bind
    // controls.
    const struct {
        const char* lastEmail;
        const char* bindEmail;
        std::string current;
        std::string bound;
        bool bindOpen;
    } cases[] = {
        {FakeDevice::kId, "", text("setting_device_id"), text("setting_no_account"), true},
        {"me@example.com", "", "me@example.com", text("setting_no_account"), true},
        {FakeDevice::kId, "me@example.com", text("setting_device_id"), "me@example.com", false},
    };
    for (const auto& c : cases) {
        settings().setStringForKey("lastEmail", c.lastEmail);
        settings().setStringForKey("bindEmail", c.bindEmail);
        openPanel();
        EXPECT_EQ(shown("LabelCurrAccount"), c.current) << c.lastEmail;
        EXPECT_EQ(shown("LabelBoundAccount"), c.bound) << c.bindEmail;
        for (const char* control : {"TextFieldAccount", "TextFieldPassword", "BtnBind"})
            EXPECT_EQ(enabled(control), c.bindOpen) << control << " with \"" << c.bindEmail << "\" bound";
    }
}

TEST_F(SettingsTest, VolumesComeFromTheStoreApplyAtOnceAndAreStoredOnlyOnLeaving) {
    openPanel();
    EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 1.0f) << "100 without a stored value";
    EXPECT_EQ(AudioEngine::getInstance().getEffectsVolume(), 1.0f);
    // Leaving writes the volumes, so this has to come before the store is filled: otherwise the
    // next openPanel would remove the old panel and put its 100 over the 40 and 70 written below.
    leave();

    settings().setIntegerForKey("musicVolume", 40);
    settings().setIntegerForKey("effectVolume", 70);
    openPanel();
    auto* music = dynamic_cast<engine::ui::Slider*>(host.find("SliderMusicVolume"));
    auto* effect = dynamic_cast<engine::ui::Slider*>(host.find("SliderEffectVolume"));
    ASSERT_TRUE(music && effect);
    EXPECT_EQ(music->getPercent(), 40);
    EXPECT_EQ(effect->getPercent(), 70);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance().getEffectsVolume(), 0.7f);

    tap("BtnAudio");
    // Pressing and lifting at one point, without a drag, must be enough to move the slider: 0.3 of
    // the width becomes 30 percent and a volume of 0.3.
    host.touchBegan(pointOnSlider(*music, 0.3f));
    host.touchEnded(pointOnSlider(*music, 0.3f));
    host.frame();
    EXPECT_EQ(music->getPercent(), 30);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 0.3f) << "at once";
    EXPECT_FLOAT_EQ(AudioEngine::getInstance().getEffectsVolume(), 0.7f);
    EXPECT_EQ(settings().getIntegerForKey("musicVolume"), 40) << "stored only on leaving";

    host.touchBegan(pointOnSlider(*effect, 0.55f));
    host.touchEnded(pointOnSlider(*effect, 0.55f));
    host.frame();
    EXPECT_FLOAT_EQ(AudioEngine::getInstance().getEffectsVolume(), 0.55f);

    leave();
    EXPECT_EQ(settings().getIntegerForKey("musicVolume"), 30);
    EXPECT_EQ(settings().getIntegerForKey("effectVolume"), 55);
}

TEST_F(SettingsTest, EveryOpenTextFollowsTheLanguageButtonsThereAndBack) {
    // With the device id as last email the current-account label holds a translated text; an email
    // would read the same in both languages and prove nothing.
    settings().setStringForKey("lastEmail", FakeDevice::kId);
    openPanel();
    const struct {
        const char* path;
        const char* key;
    } texts[] = {
        {"BtnAccount/LabelAccount", "setting_tab_account"}, {"LabelCurrAccount", "setting_device_id"},
        {"LabelBoundAccount", "setting_no_account"},        {"TextFieldAccount", "setting_bind_hint_account"},
        {"Audio/CaptionMusic", "setting_caption_music"},
    };
    // text() answers in the language of the moment, so the English wording is kept here for the
    // comparisons made after the switch.
    std::vector<std::string> english;
    for (const auto& t : texts) {
        english.push_back(text(t.key));
        EXPECT_EQ(shown(t.path), english.back()) << t.path;
    }

    tap("BtnAudio");
    tap("BtnChinese");
    EXPECT_EQ(Strings::instance().getLanguage(), "cn");
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        // Checked before the label: if both languages had the same wording, a label that never
        // changed would pass the next comparison as well.
        EXPECT_NE(text(texts[i].key), english[i]) << texts[i].key << " has no Chinese text of its own";
        EXPECT_EQ(shown(texts[i].path), text(texts[i].key)) << texts[i].path;
    }

    tap("BtnEnglish");
    EXPECT_EQ(Strings::instance().getLanguage(), "en");
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(shown(texts[i].path), english[i]) << texts[i].path;
}

TEST_F(SettingsTest, TheCurrentLanguageButtonShowsChecked) {
    openPanel();
    tap("BtnAudio");
    const auto picture = [this](const char* button) {
        const auto* widget = dynamic_cast<engine::ui::Button*>(host.find(button));
        return widget ? widget->getNormalPictureName() : std::string("<missing>");
    };
    // The current language is marked by giving its button BtnPressed as the normal picture, so the
    // test reads the normal picture in both states.
    const std::string checked = "GUI/Setting/BtnPressed.png", normal = "GUI/Setting/BtnNormal.png";
    EXPECT_EQ(picture("BtnEnglish"), checked);
    EXPECT_EQ(picture("BtnChinese"), normal);
    tap("BtnChinese");
    EXPECT_EQ(picture("BtnChinese"), checked);
    EXPECT_EQ(picture("BtnEnglish"), normal);
}

struct BindForm {
    const char* account;
    const char* password;
    const char* refusal; // null: sent
};

TEST_F(SettingsTest, ABindIsSentOnlyForAnEmailShapedAccountWithAPassword) {
    // The accepted form comes first; the others must send nothing. a@b. has nothing after the dot,
    // @b.c nothing before the @, and ab@c no dot at all, so these three get the email text.
    const BindForm forms[] = {
        {"a@b.c", "pw", nullptr},
        {"", "pw", "setting_please_input_account"},
        {"first.last@b.c", "pw", "setting_please_input_email"},
        {"a@b.", "pw", "setting_please_input_email"},
        {"@b.c", "pw", "setting_please_input_email"},
        {"ab@c", "pw", "setting_please_input_email"},
        {"a@b.c", "", "setting_please_input_password"},
    };
    for (const BindForm& form : forms) {
        openPanel();
        type("TextFieldAccount", form.account);
        type("TextFieldPassword", form.password);
        tap("BtnBind");
        const auto packets = sent();
        EXPECT_EQ(messageBox(), form.refusal ? text(form.refusal) : kNoBox) << form.account;
        if (form.refusal) {
            EXPECT_TRUE(packets.empty()) << form.account;
            EXPECT_TRUE(inputEnabled()) << form.account;
            answer(true);
            continue;
        }
        ASSERT_EQ(packets.size(), 1u);
        EXPECT_EQ(packets[0].head.id1, ID1_CG_ACCOUNT);
        EXPECT_EQ(packets[0].head.id2, ID2_C2G_BIND_ACCOUNT);
        EXPECT_EQ(packets[0].as<msg_c2g_bind_account>().account(), form.account);
        EXPECT_EQ(packets[0].as<msg_c2g_bind_account>().password(), form.password);
        EXPECT_FALSE(inputEnabled());
        EXPECT_TRUE(Loading::get(panel.get()));
        EXPECT_EQ(Net::instance().handlerCount(ID1_CG_ACCOUNT, ID2_G2C_BIND_ACCOUNT), 1u);
        // The request has to be ended, as input stays off while it waits. Code 28 is a failure; 27
        // would store the email and leave the bind controls disabled for the remaining forms.
        fromServer(ID1_CG_ACCOUNT, ID2_G2C_BIND_ACCOUNT, 28);
        answer(true);
    }
    EXPECT_EQ(settings().getStringForKey("passWord"), "") << "the bind password is never stored";
}

// Brings the panel to the point where a bind request is out; each test then ends the wait by a
// reply, by time or by leaving. The panel must start unbound, otherwise BtnBind is disabled. A
// failing ASSERT leaves only requestBind, and the calling test runs on.
class BindReply : public SettingsTest {
protected:
    void requestBind(const char* account = "new@example.com") {
        openPanel();
        type("TextFieldAccount", account);
        type("TextFieldPassword", "secret");
        tap("BtnBind");
        ASSERT_EQ(sent().size(), 1u);
    }
};

TEST_F(BindReply, EachCodeShowsItsTextAndEndsTheRequest) {
    const struct {
        std::uint16_t code;
        const char* key;
        bool bound;
    } replies[] = {
        {27, "setting_bind_success", true},
        {28, "setting_bind_failed", false},
        {29, "setting_bind_device_binded", false},
        {30, "setting_bind_account_occupied", false},
        {31, "", false},
    };
    for (const auto& reply : replies) {
        // The 27 row stores the email, so without this reset the next panel would come up with
        // BtnBind disabled and requestBind would find no packet.
        settings().setStringForKey("bindEmail", "");
        requestBind();
        msg_g2c_bind_account body;
        // The account goes along with the failing codes too, so these rows show that the code
        // decides about binding, not the presence of a body.
        body.set_account("new@example.com");
        fromServer(ID1_CG_ACCOUNT, ID2_G2C_BIND_ACCOUNT, reply.code, &body);
        EXPECT_EQ(messageBox(), text(reply.key)) << reply.code;
        EXPECT_TRUE(inputEnabled()) << reply.code;
        EXPECT_FALSE(Loading::get(panel.get())) << reply.code;
        EXPECT_EQ(Net::instance().handlerCount(ID1_CG_ACCOUNT, ID2_G2C_BIND_ACCOUNT), 0u) << reply.code;
        EXPECT_EQ(settings().getStringForKey("bindEmail"), reply.bound ? "new@example.com" : "") << reply.code;
        EXPECT_EQ(shown("LabelBoundAccount"), reply.bound ? "new@example.com" : text("setting_no_account"));
        EXPECT_EQ(enabled("BtnBind"), !reply.bound) << reply.code;
        answer(true);
    }
}

TEST_F(BindReply, AfterABindTheControlsStayDisabledAlsoWhenThePanelIsBuiltAgain) {
    requestBind("Mixed@Example.com");
    msg_g2c_bind_account body;
    body.set_account("mixed@example.com");
    fromServer(ID1_CG_ACCOUNT, ID2_G2C_BIND_ACCOUNT, 27, &body);
    for (int build = 0; build < 2; ++build) {
        EXPECT_EQ(shown("LabelBoundAccount"), "mixed@example.com") << "the account as the server returns it";
        for (const char* control : {"TextFieldAccount", "TextFieldPassword", "BtnBind"})
            EXPECT_FALSE(enabled(control)) << control << " build " << build;
        // Pass 0 looks at the panel that got the reply; this call builds the one pass 1 looks at,
        // which has not seen the reply itself.
        openPanel();
    }
}

TEST_F(BindReply, NoReplyWithinFiveSecondsFailsButALateReplyStillBinds) {
    requestBind();
    // Stops 0.1 s short of the limit, where the request must still be waiting; the 0.2 s below end
    // 0.1 s past it.
    host.advance(LobbySetting::kBindTimeout - 0.1);
    EXPECT_EQ(messageBox(), kNoBox);
    EXPECT_FALSE(inputEnabled());
    host.advance(0.2);
    EXPECT_EQ(messageBox(), text("setting_bind_failed"));
    EXPECT_TRUE(inputEnabled());
    EXPECT_FALSE(Loading::get(panel.get()));

    // The failure box has to go first so that the next box read is the late reply's. The timeout
    // gives the input back but keeps the handler, which is why a 27 after it still stores the
    // email.
    answer(true);
    msg_g2c_bind_account body;
    body.set_account("new@example.com");
    fromServer(ID1_CG_ACCOUNT, ID2_G2C_BIND_ACCOUNT, 27, &body);
    EXPECT_EQ(messageBox(), text("setting_bind_success"));
    EXPECT_EQ(settings().getStringForKey("bindEmail"), "new@example.com");
}

TEST_F(BindReply, LeavingTheSceneDropsTheWaitingHandler) {
    requestBind();
    leave();
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_ACCOUNT, ID2_G2C_BIND_ACCOUNT), 0u);
}

TEST_F(SettingsTest, SwitchingAccountAsksFirstAndThenShowsTheLoginToChooseAnother) {
    openPanel();
    tap("BtnSwitch");
    EXPECT_EQ(messageBox(), text("setting_switch_account_confirm"));
    answer(false);
    // A frame is run so that a scene change, had one been started, would show before the scenes
    // are compared.
    host.frame();
    EXPECT_EQ(host.scene(), scene.get());
    EXPECT_TRUE(Net::instance().isGateOpen());

    tap("BtnSwitch");
    answer(true);
    host.frame();
    ASSERT_TRUE(host.scene());
    EXPECT_EQ(host.scene()->getDescription(), "SceneLogin");
    EXPECT_EQ(SceneLogin::reason, e_login_reason_switch_account);
    EXPECT_FALSE(Net::instance().isGateOpen());
    EXPECT_EQ(shown("Frame/Label"), text("login_please_login"));
}

} // namespace
} // namespace settings_test
