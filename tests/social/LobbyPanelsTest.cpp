/*
 * Checks the friend list and the leaderboards of the lobby by feeding them server messages and
 * reading back their widgets and requests. Each fixture creates its panel, puts it in the scene
 * and steps one frame before the test begins. The friend tests follow one list through a full
 * reply, an addition and a removal. The leaderboard tests press through groups, boards and
 * periods, then look at which optional fields went out and how a short reply fills the rows.
 */
#include "SocialTestSupport.h"

#include "common/ResultCodes.h"
#include "lobby/LobbyFriend.h"
#include "lobby/LobbyFriendView.h"
#include "lobby/LobbyLeaderBoard.h"
#include "windows/AddFriendWindow.h"
#include "windows/UserInfoWindow.h"

#include "engine/ui/Helper.h"

namespace social_test {
namespace {

using engine::ui::Helper;

// ---- friends ----

class FriendPanelTest : public SocialTest {
protected:
    FriendPanelTest() {
        scene->addChild(panel);
        host.frame();
    }
    // The cast skips grid items that are not friends, such as the tile for adding one, so the
    // result holds friend ids alone, in grid order.
    std::vector<std::int32_t> listed() const {
        std::vector<std::int32_t> uids;
        for (const GridView::Item& item : panel->getGrid()->getItems())
            if (auto* view = dynamic_cast<LobbyFriendView*>(item.node.get()))
                uids.push_back(view->getUid());
        return uids;
    }
    static msg_friend friendOf(std::int32_t uid, e_friend_state state) {
        msg_friend info;
        info.set_uid(uid);
        info.set_sex(1);
        info.set_face(uid % 10);
        info.set_nickname("F" + std::to_string(uid));
        info.set_state(state);
        return info;
    }

    engine::RefPtr<LobbyFriend> panel = LobbyFriend::create();
};

TEST_F(FriendPanelTest, WithNoFriendsOnlyTheAddFriendTileShowsAndOpensItsWindow) {
    // Even an empty list has one item, the tile that opens the window for adding a friend. It
    // keeps index 0 when friends arrive.
    EXPECT_EQ(panel->getGrid()->getItems().size(), 1u);
    panel->setVisible(true);
    const auto requests = sent(ID1_CW_FRIEND, ID2_C2W_GET_FRIEND_LIST);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].head.code, common::code::kOnlineFriendList);
    host.tap(engine::HeadlessHost::centreOf(*panel->getGrid()->getItems()[0].node));
    host.advance(0.3);
    ASSERT_TRUE(AddFriendWindow::existing());
    EXPECT_TRUE(AddFriendWindow::existing()->isVisible());
}

TEST_F(FriendPanelTest, TheListFollowsTheFriendMessagesInAscendingIdsAndMasksOfflineFriends) {
    msg_w2c_get_friend_list list;
    *list.add_friends() = friendOf(30, offline);
    *list.add_friends() = friendOf(10, online);
    fromServer(ID1_CW_FRIEND, ID2_W2C_GET_FRIEND_LIST, common::code::kFullFriendList, &list);
    ASSERT_EQ(listed(), (std::vector<std::int32_t>{10, 30}));
    // Index 0 is the tile for adding a friend, so friend 10 sits at index 1 and friend 30 at index
    // 2.
    auto* offlineView = dynamic_cast<LobbyFriendView*>(panel->getGrid()->getItems()[2].node.get());
    EXPECT_TRUE(Helper::seekWidgetByName(offlineView, "Mask")->isVisible());
    auto* onlineView = dynamic_cast<LobbyFriendView*>(panel->getGrid()->getItems()[1].node.get());
    EXPECT_FALSE(Helper::seekWidgetByName(onlineView, "Mask")->isVisible());
    EXPECT_EQ(Helper::seekWidgetByName<engine::ui::Text>(onlineView, "Name")->getString(), "F10");

    const msg_friend added = friendOf(20, online);
    // The message carries a complete friend even though the request was refused. The result code
    // decides whether the list grows, not the presence of the data.
    fromServer(ID1_CW_FRIEND, ID2_W2C_ADD_FRIEND, 84, &added);
    EXPECT_EQ(listed(), (std::vector<std::int32_t>{10, 30})) << "a refused request";
    closeMessageBox();
    fromServer(ID1_CW_FRIEND, ID2_W2C_ADD_FRIEND, common::code::kFriendAdded, &added);
    // The new friend goes between the two existing ones instead of at the end.
    EXPECT_EQ(listed(), (std::vector<std::int32_t>{10, 20, 30}));
    closeMessageBox();

    msg_w2c_del_friend removed;
    removed.set_uid(10);
    fromServer(ID1_CW_FRIEND, ID2_W2C_DEL_FRIEND, common::code::kFriendRemoved, &removed);
    EXPECT_EQ(listed(), (std::vector<std::int32_t>{20, 30}));
    closeMessageBox();

    // A friend's face opens the friend's profile.
    auto* view = dynamic_cast<LobbyFriendView*>(panel->getGrid()->getItems()[1].node.get());
    // With 10 removed and the tile at index 0, index 1 now holds friend 20, the id expected in the
    // profile request. The handler is called directly, without a simulated touch.
    view->onTouchFace(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    const auto requests = sent(ID1_CG_ACCOUNT, ID2_C2G_GET_USER_INFO);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].as<msg_c2g_get_user_info>().uid(), 20);
}

// ---- leaderboards ----

class LeaderBoardTest : public SocialTest {
protected:
    LeaderBoardTest() {
        scene->addChild(panel);
        host.frame();
    }
    // Hands over the requests sent since the last call, so each check counts from the previous
    // one.
    std::vector<msg_c2w_leaderboard_req> requests() {
        std::vector<msg_c2w_leaderboard_req> all;
        for (const Packet& packet : sent(ID1_CW, ID2_C2W_LEADERBOARD_REQ))
            all.push_back(packet.as<msg_c2w_leaderboard_req>());
        return all;
    }
    // The names come back in the order of this table, not in the order of the layout, so the
    // expected lists must follow the table.
    std::vector<std::string> boardButtons() const {
        std::vector<std::string> shownBoards;
        for (const char* name : {"BtnChipLeaders", "BtnRatingsReceived", "BtnGiftsReceived", "BtnGiftsGiven",
                                 "BtnBiggestWinner", "BtnBiggestSingleWin", "BtnHandsPlayed"})
            if (visible(name))
                shownBoards.push_back(name);
        return shownBoards;
    }
    void press(const char* name) { tap(name); }

    engine::RefPtr<LobbyLeaderBoard> panel = LobbyLeaderBoard::create();
};

TEST_F(LeaderBoardTest, TheOverallBoardsNeverSendAGameOrPeriod) {
    press("BtnTotal");
    EXPECT_EQ(boardButtons(),
              (std::vector<std::string>{"BtnChipLeaders", "BtnRatingsReceived", "BtnGiftsReceived", "BtnGiftsGiven"}));
    EXPECT_EQ(picture("Main/BG"), "GUI/LeaderBoard/Top_TotalBG.png");
    press("BtnGiftsGiven");
    EXPECT_FALSE(visible("BtnToday"));
    const auto sentRequests = requests();
    ASSERT_EQ(sentRequests.size(), 1u);
    EXPECT_EQ(sentRequests[0].board(), gifts_given);
    // An absent field differs from one set to zero, so the test asks for presence and not for a
    // value.
    EXPECT_FALSE(sentRequests[0].has_game());
    EXPECT_FALSE(sentRequests[0].has_time());
}

TEST_F(LeaderBoardTest, AGameBoardSendsItsGameAndPeriodAndStartsAgainFromToday) {
    press("BtnSlots");
    EXPECT_EQ(boardButtons(), (std::vector<std::string>{"BtnBiggestWinner", "BtnBiggestSingleWin", "BtnHandsPlayed"}));
    press("BtnHandsPlayed");
    press("BtnYesterday");
    auto sentRequests = requests();
    // Opening the board sends one request and choosing the period sends another; the second one
    // carries yesterday.
    ASSERT_EQ(sentRequests.size(), 2u);
    EXPECT_EQ(sentRequests[1].board(), hands_played);
    EXPECT_EQ(sentRequests[1].game(), 4);
    EXPECT_EQ(sentRequests[1].time(), yesterday);

    // Going back sends nothing by itself. The next board asks for today again, so the choice of
    // yesterday must not outlive the board it was made on.
    press("Detail/BtnBack");
    press("BtnBiggestWinner");
    sentRequests = requests();
    ASSERT_EQ(sentRequests.size(), 1u);
    EXPECT_EQ(sentRequests[0].board(), biggest_winners);
    EXPECT_EQ(sentRequests[0].time(), today);
}

TEST_F(LeaderBoardTest, RowsBeyondTheReplyKeepTheirBlanksAndOpenNothing) {
    press("BtnTotal");
    press("BtnChipLeaders");
    EXPECT_NE(Loading::get(panel.get()), nullptr);
    msg_w2c_leaderboard_rsp reply;
    // Four leaders for a board with ten rows: ids 601 to 604 with values of one to four million,
    // so row 4 reads 4,000,000.
    for (std::int32_t i = 1; i <= 4; ++i) {
        auto* leader = reply.add_leaders();
        leader->set_uid(600 + i);
        leader->set_sex(2);
        leader->set_face(i);
        leader->set_nickname("Leader" + std::to_string(i));
        leader->set_value(1000000 * i);
    }
    fromServer(ID1_CW, ID2_W2C_LEADERBOARD_RSP, 0, &reply);
    EXPECT_EQ(Loading::get(panel.get()), nullptr);
    EXPECT_EQ(shown("Top01/LabelName"), "Leader1");
    EXPECT_EQ(shown("Top04/LabelValue"), "4,000,000");
    EXPECT_EQ(picture("Top02/Face"), "GUI/Face/female02.png");
    // The first row past the reply, one in the middle and the last one all keep the layout's
    // placeholder texts.
    for (const char* blank : {"Top05", "Top07", "Top10"}) {
        EXPECT_EQ(shown(std::string(blank) + "/LabelName"), "User") << blank;
        EXPECT_EQ(shown(std::string(blank) + "/LabelValue"), "0") << blank;
    }
    // Row 7 has no leader behind it, so its button must not ask for a profile. Row 3 does, and
    // leads to id 603.
    press("Top07/Button");
    EXPECT_TRUE(sent(ID1_CG_ACCOUNT, ID2_C2G_GET_USER_INFO).empty());
    press("Top03/Button");
    const auto profiles = sent(ID1_CG_ACCOUNT, ID2_C2G_GET_USER_INFO);
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].as<msg_c2g_get_user_info>().uid(), 603);
}

} // namespace
} // namespace social_test
