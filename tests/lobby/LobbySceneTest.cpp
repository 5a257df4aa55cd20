/*
 * Checks the lobby scene as a whole: the grid of tiles, the tabs with their logos and panels, the
 * player's figures and the achievement badge. The tests set the local player's data or send server
 * messages, tap widgets, let the fades run with host.advance() and then read the visible nodes.
 * The fixture turns the grid into a list of nodes, so that its contents and their order can be
 * compared in one step with homeGrid().
 */
#include "LobbyTestSupport.h"

#include "core/Config.h"
#include "room/GameType.h"

#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"

namespace lobby_test {
namespace {

using engine::Node;

// Which of the nine logos are visible, by name.
std::vector<std::string> visibleLogos(const SceneLobby& lobby) {
    // The names stand in the order of SceneLobby::Logo, because the index is cast to that type. A
    // logo added or moved there needs the same change here, or the tests report the wrong name.
    static const char* names[SceneLobby::kLogoCount] = {"Lobby",    "Friend", "LeaderBoard", "Setting",    "Baccarat",
                                                        "Roulette", "Slots",  "VideoPoker",  "TexasHoldem"};
    std::vector<std::string> shown;
    for (int i = 0; i < SceneLobby::kLogoCount; ++i) {
        if (lobby.getLogo(static_cast<SceneLobby::Logo>(i))->isVisible())
            shown.push_back(names[i]);
    }
    return shown;
}

class LobbySceneTest : public LobbyTest {
protected:
    std::vector<Node*> gridNodes() const {
        std::vector<Node*> nodes;
        for (const GridView::Item& item : main()->getGrid()->getItems())
            nodes.push_back(item.node.get());
        return nodes;
    }
    std::vector<Node*> homeGrid() const {
        // The order is part of the check, since the lists are compared place by place. The second
        // entry is the shop tile, read from the grid itself, so it matches whatever stands there;
        // the shop test checks what that tile opens. The grid must hold at least two items, or
        // at(1) throws.
        return {freeChips(),
                main()->getGrid()->getItems().at(1).node.get(),
                main()->findGame(e_game_type_slots)->tile.get(),
                main()->findGame(e_game_type_baccarat)->tile.get(),
                main()->findGame(e_game_type_videopoker)->tile.get(),
                main()->findGame(e_game_type_roulette)->tile.get(),
                main()->findGame(e_game_type_texasholdem)->tile.get(),
                welfareTile()};
    }
    template <class T>
    T* widget(const char* path) const {
        // Gives null both when no node has this path and when the node is of another type.
        // bmText() turns that into a text that fails the comparison, while tests that use the
        // pointer directly rely on the widget being there.
        return dynamic_cast<T*>(host.find(path));
    }
    std::string bmText(const char* name) const {
        auto* label = widget<engine::ui::TextBMFont>(name);
        return label ? label->getString() : "<none>";
    }
};

TEST_F(LobbySceneTest, OpensOnTheHomeGridWithTheLobbyLogoMusicAndThePlayersFigures) {
    // The figures are set before the lobby opens, so this covers the first drawing; later changes
    // through server messages have their own test.
    me->chips = 123456789;
    me->gold = 1500;
    me->like = 12;
    me->vipLevel = 3;
    me->level = 7;
    me->exp = 0;
    me->sex = 1;
    me->face = 4;
    openLobby();
    EXPECT_EQ(host.audio().music(), SceneLobby::kMusic);
    EXPECT_TRUE(host.audio().isMusicLooping());
    EXPECT_EQ(visibleLogos(*lobby()), std::vector<std::string>{"Lobby"});
    EXPECT_TRUE(main()->isVisible());
    const auto items = main()->getGrid()->getItems();
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(gridNodes(), homeGrid()) << "every game has its tile, roulette too";
    for (const GridView::Item& item : items) {
        EXPECT_EQ(item.width, 4);
        EXPECT_EQ(item.height, 2);
    }

    EXPECT_EQ(widget<engine::ui::Text>("LabelUserName")->getString(), "Ada");
    // Large figures are cut, not rounded: 123,456,789 is 123.456 million and shows as 123.45M.
    // Zeros at the end are dropped, so 1500 gold is 1.5K.
    EXPECT_EQ(bmText("ChipLabel"), "123.45M");
    EXPECT_EQ(bmText("GoldLabel"), "1.5K");
    EXPECT_EQ(bmText("LikeLabel"), "12");
    EXPECT_EQ(bmText("VIPLevel"), "3");
    EXPECT_EQ(widget<engine::ui::TextAtlas>("LevelLabel")->getString(), "7");
    // The player has no experience yet, but the bar does not go below 5 percent.
    EXPECT_FLOAT_EQ(widget<engine::ui::LoadingBar>("Exp")->getPercent(), 5);
    EXPECT_FALSE(widget<Node>("NewAchievement")->isVisible());

    // An empty scene takes the lobby's place, and the frame lets the change happen before the
    // music is read.
    host.director().replaceScene(engine::Scene::create());
    host.frame();
    EXPECT_EQ(host.audio().music(), "") << "leaving stops the music";
}

TEST_F(LobbySceneTest, AGameTileShowsItsRoomsAndTheLobbyTabBringsTheHomeGridBack) {
    struct Game {
        std::int32_t game;
        SceneLobby::Logo logo;
        const char* logoName;
        size_t shown;
    };
    // The last column is how many rooms the grid shows, which can be fewer than the game has:
    // video poker shows 4 of its 6.
    const Game games[] = {{e_game_type_slots, SceneLobby::kLogoSlots, "Slots", 4},
                          {e_game_type_baccarat, SceneLobby::kLogoBaccarat, "Baccarat", 5},
                          {e_game_type_videopoker, SceneLobby::kLogoVideoPoker, "VideoPoker", 4},
                          {e_game_type_texasholdem, SceneLobby::kLogoTexasHoldem, "TexasHoldem", 5}};
    openLobby();
    for (const Game& game : games) {
        tapGameTile(game.game);
        host.advance(0.3);
        const auto items = main()->getGrid()->getItems();
        ASSERT_EQ(items.size(), game.shown) << game.logoName;
        // The grid must show the game's first rooms in their own order. The first one is a tall
        // tile of 4 by 4, the others are 4 by 2 like the tiles of the home grid.
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].node.get(), main()->findGame(game.game)->rooms[i].get()) << game.logoName;
            EXPECT_EQ(items[i].width, 4) << game.logoName;
            EXPECT_EQ(items[i].height, i == 0 ? 4 : 2) << game.logoName;
        }
        EXPECT_EQ(visibleLogos(*lobby()), std::vector<std::string>{game.logoName});

        tap("BtnLobby");
        host.advance(0.3);
        EXPECT_EQ(gridNodes(), homeGrid()) << game.logoName;
        EXPECT_EQ(visibleLogos(*lobby()), std::vector<std::string>{"Lobby"}) << game.logoName;
    }
    EXPECT_EQ(main()->findGame(e_game_type_videopoker)->rooms.size(), 6u);
}

TEST_F(LobbySceneTest, EachTabShowsItsLogoAndItsPanelAlone) {
    openLobby();
    LobbyMain* home = main();
    struct Tab {
        const char* button;
        const char* logo;
    };
    // The lobby tab comes last: the tabs before it show that the home panel hides, this one that
    // it returns, and the check of the message button below then starts from the lobby logo.
    const Tab tabs[] = {{"BtnFriends", "Friend"},
                        {"BtnLeaderboards", "LeaderBoard"},
                        {"BtnSettings", "Setting"},
                        {"BtnLobby", "Lobby"}};
    for (const Tab& tab : tabs) {
        tap(tab.button);
        host.advance(0.3);
        EXPECT_EQ(visibleLogos(*lobby()), std::vector<std::string>{tab.logo}) << tab.button;
        EXPECT_EQ(home->isVisible(), std::string(tab.button) == "BtnLobby") << tab.button;
        int shownPanels = 0;
        for (const auto& child : lobby()->getChildren()) {
            // Other children may share the panels' z order, so only visible layers count. Exactly
            // one may remain once the fades are over, otherwise two panels would lie on top of
            // each other.
            if (child->getLocalZOrder() == SceneLobby::kPanelZ && dynamic_cast<engine::Layer*>(child.get()) &&
                child->isVisible())
                ++shownPanels;
        }
        EXPECT_EQ(shownPanels, 1) << tab.button;
        const auto sounds = host.audio().takeStarted();
        ASSERT_EQ(sounds.size(), 1u) << tab.button;
        EXPECT_EQ(sounds[0].file, SceneLobby::kTabSound);
    }
    // The message button plays a sound too, but it is no tab: the logo stays that of the lobby.
    tap("BtnMessage");
    host.advance(0.3);
    EXPECT_EQ(visibleLogos(*lobby()), std::vector<std::string>{"Lobby"});
    EXPECT_EQ(host.audio().takeStarted().size(), 1u);
}

TEST_F(LobbySceneTest, TheGetChipsButtonAndTheShopTileOpenTheShop) {
    openLobby();
    ASSERT_NE(host.find("Button_9"), nullptr);
    EXPECT_GE(engine::HeadlessHost::centreOf(*host.find("Button_9")).x, 640 - SceneLobby::kGetChipsInset);
    tap("Button_9");
    host.advance(0.3);
    EXPECT_TRUE(windowShown(10004));
    // Hides the shop again, so that the second check can pass only if the tile opens it too.
    host.scene()->getChildByTag(10004)->setVisible(false);
    tap(main()->getGrid()->getItems().at(1).node.get());
    host.advance(0.3);
    EXPECT_TRUE(windowShown(10004));
}

TEST_F(LobbySceneTest, ServerUpdatesRedrawTheFiguresOfTheLocalPlayerOnly) {
    openLobby();
    struct Update {
        e_attr attr;
        std::int64_t value;
        const char* label;
        const char* shows;
    };
    // Chips and gold are shortened differently: 2500 chips are written out as 2,500, while 1234
    // gold already becomes 1.23K. The rows run on one lobby, so a label starts from what the row
    // before left in it.
    const Update updates[] = {{e_attr::chip, 2500, "ChipLabel", "2,500"},
                              {e_attr::chip, 100000000, "ChipLabel", "100M"},
                              {e_attr::gold, 1234, "GoldLabel", "1.23K"},
                              {e_attr::like, 7, "LikeLabel", "7"},
                              {e_attr::viplevels, 4, "VIPLevel", "4"}};
    for (const Update& update : updates) {
        msg_g2c_attr_update message;
        // The same message goes out twice, first under another player's id and then under the
        // local one; the attribute set in between stays as it is.
        message.set_playerid(kMe + 1);
        message.set_attr(update.attr);
        message.set_value(update.value + 1);
        fromServer(ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, 0, &message);
        EXPECT_NE(bmText(update.label), update.shows) << "another player's update leaves " << update.label;
        message.set_playerid(kMe);
        message.set_value(update.value);
        fromServer(ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, 0, &message);
        EXPECT_EQ(bmText(update.label), update.shows) << update.label;
    }
    msg_g2c_attr_update level;
    level.set_playerid(kMe);
    level.set_attr(e_attr::level);
    level.set_value(12);
    fromServer(ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, 0, &level);
    EXPECT_EQ(widget<engine::ui::TextAtlas>("LevelLabel")->getString(), "12");
    msg_g2c_attr_update exp;
    exp.set_playerid(kMe);
    exp.set_attr(e_attr::exps);
    // The bar shows the share of what the current level needs, so the level has to be 12 before
    // half of that level's amount can read as 50 percent.
    exp.set_value(Config::instance().levelUpExp(12) / 2);
    fromServer(ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, 0, &exp);
    EXPECT_NEAR(widget<engine::ui::LoadingBar>("Exp")->getPercent(), 50, 0.5);

    msg_g2c_set_user_info profile;
    profile.set_nickname("Grace");
    profile.set_sex(1);
    fromServer(ID1_CG_ACCOUNT, ID2_G2C_SET_USER_INFO, 0, &profile);
    EXPECT_EQ(widget<engine::ui::Text>("LabelUserName")->getString(), "Grace");
}

TEST_F(LobbySceneTest, TheAchievementBadgeShowsExactlyWhileARewardCanBeCollected) {
    // Two steps of one achievement, with targets of 10 and 100, replace the need for the shipped
    // table and make the turning points below easy to follow.
    Achievements::instance().loadFromText(
        "key\ttype\tsubType\tlevel\tname\tcondition\ttarget\trewardChips\trewardGold\n"
        "257\t0\t1\t1\tPlay 1\tPlay 10 rounds\t10\t1000\t0\n"
        "258\t0\t1\t2\tPlay 2\tPlay 100 rounds\t100\t10000\t0\n");
    openLobby();
    // Builds the server's report for that achievement: the value reached so far and the highest
    // level whose reward was collected.
    auto infos = [](std::uint64_t value, std::uint32_t collected) {
        msg_g2c_achievement_infos message;
        message.set_playerid(kMe);
        msg_achievement_info* info = message.add_infos();
        info->set_achievemnttype(0);
        msg_achievement_cell_info* cell = info->add_subinfos();
        cell->set_achievemntsubtype(1);
        cell->set_getlevel(collected);
        cell->set_value(value);
        return message;
    };
    const auto badge = [this] { return host.find("NewAchievement")->isVisible(); };
    // The three reports walk through the states: 9 of 10 is not enough, 10 with nothing collected
    // makes a reward wait, and once level 1 is collected the next target is 100, so 10 leaves
    // nothing to collect.
    auto some = infos(9, 0);
    fromServer(ID1_CG_ACHIEVEMENT, ID2_G2C_ACHIEVEMENT_INFO, 0, &some);
    EXPECT_FALSE(badge());
    auto reached = infos(10, 0);
    fromServer(ID1_CG_ACHIEVEMENT, ID2_G2C_ACHIEVEMENT_INFO, 0, &reached);
    EXPECT_TRUE(badge());
    auto collected = infos(10, 1);
    fromServer(ID1_CG_ACHIEVEMENT, ID2_G2C_ACHIEVEMENT_INFO, 0, &collected);
    EXPECT_FALSE(badge());
}

} // namespace
} // namespace lobby_test
