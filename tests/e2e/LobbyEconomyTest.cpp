// The lobby's economy against a real sandbox server: free chips, a chip package bought with
// gold, the daily sign-in, and the language switch of the settings panel.

#include "E2eFixture.h"

#include <gmock/gmock.h>

#include <string>

namespace e2e {
namespace {

using ::testing::EndsWith;

constexpr double kSceneTimeout = 30;
constexpr double kReplyTimeout = 10;
// Game time runs fast enough for the free-chips store to fill within a second of real time.
const std::vector<std::string> kFastGameTime{"--time-scale", "360"};

class LobbyEconomy : public E2eFixture {
protected:
    LobbyEconomy() : E2eFixture(kFastGameTime) {}

    static std::string textOf(LumoraClient& client, const std::string& target) {
        return must(client, {{"cmd", "dump"}, {"target", target}})["root"].value("text", "");
    }

    static std::string pictureOf(LumoraClient& client, const std::string& target) {
        return must(client, {{"cmd", "dump"}, {"target", target}})["root"].value("picture", "");
    }

    // Runs frames until the text of `target` is no longer `before`; the new text.
    static std::string waitForChange(LumoraClient& client, const std::string& target, const std::string& before) {
        for (int step = 0; step < 100; ++step) {
            const std::string now = textOf(client, target);
            if (now != before)
                return now;
            must(client, {{"cmd", "advance"}, {"seconds", 0.1}});
        }
        ADD_FAILURE() << target << " still reads " << before;
        return before;
    }

    // The message box shows `key`'s text; its OK closes it.
    static void acknowledge(LumoraClient& client, const std::string& key) {
        must(client, {{"cmd", "wait"}, {"target", "Message/Label"}, {"text", text(key)}, {"timeout", kReplyTimeout}});
        must(client, {{"cmd", "tap"}, {"target", "Message/BtnOK"}});
    }

    static void reachLobby(LumoraClient& client) {
        must(client, {{"cmd", "wait"}, {"scene", "SceneLobby"}, {"timeout", kSceneTimeout}});
        must(client, {{"cmd", "wait"}, {"idle", true}, {"timeout", kReplyTimeout}});
    }
};

TEST_F(LobbyEconomy, FreeChipsAPackageAndTheSignInShowInTheLobby) {
    LumoraClient client(setup());
    reachLobby(client);
    const std::string chips = textOf(client, "ChipLabel");
    const std::string gold = textOf(client, "GoldLabel");
    ASSERT_FALSE(chips.empty());

    // The tile counts up in the client's time (100 chips an hour: one after 36 s), the
    // server's store fills in its own, faster time; collecting takes what the server holds.
    must(client, {{"cmd", "advance"}, {"seconds", 40}});
    EXPECT_NE(textOf(client, "FreeChips/Label"), "0");
    must(client, {{"cmd", "tap"}, {"target", "FreeChips/Btn"}});
    const std::string afterFreeChips = waitForChange(client, "ChipLabel", chips);

    must(client, {{"cmd", "tap"}, {"target", "Button_9"}});
    must(client, {{"cmd", "wait"}, {"visible", "Shop"}, {"timeout", kReplyTimeout}});
    must(client, {{"cmd", "tap"}, {"target", "Chips/Item01"}});
    acknowledge(client, "shop_buy_confirm");
    acknowledge(client, "shop_buy_success");
    EXPECT_NE(waitForChange(client, "GoldLabel", gold), gold);
    const std::string afterPackage = waitForChange(client, "ChipLabel", afterFreeChips);
    must(client, {{"cmd", "tap"}, {"target", "Shop/Close"}});
    must(client, {{"cmd", "advance"}, {"seconds", 0.5}});

    must(client, {{"cmd", "tap"}, {"target", "TileWelfare"}});
    must(client, {{"cmd", "wait"}, {"visible", "PanelMenu"}, {"timeout", kReplyTimeout}});
    must(client, {{"cmd", "tap"}, {"target", "Signin/Btn_Receive"}});
    acknowledge(client, "welfare_get_success");
    waitForChange(client, "ChipLabel", afterPackage);
    EXPECT_EQ(client.quit(), 0);
}

TEST_F(LobbyEconomy, TheLanguageOfTheSettingsPanelReachesTheLobby) {
    LumoraClient client(setup());
    reachLobby(client);
    EXPECT_THAT(pictureOf(client, "Logo/Setting/Label"), EndsWith("_en.png"));

    must(client, {{"cmd", "tap"}, {"target", "BtnSettings"}});
    must(client, {{"cmd", "advance"}, {"seconds", 0.5}});
    must(client, {{"cmd", "tap"}, {"target", "BtnAudio"}});
    must(client, {{"cmd", "tap"}, {"target", "BtnChinese"}});
    EXPECT_THAT(pictureOf(client, "Logo/Setting/Label"), EndsWith("_cn.png"));
    EXPECT_NE(textOf(client, "LabelAudio"), text("setting_audio"));

    must(client, {{"cmd", "tap"}, {"target", "BtnEnglish"}});
    EXPECT_THAT(pictureOf(client, "Logo/Setting/Label"), EndsWith("_en.png"));
    EXPECT_EQ(client.quit(), 0);
}

} // namespace
} // namespace e2e
