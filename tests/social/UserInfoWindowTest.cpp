/*
 * These tests drive the profile window through the fake server and the headless host. A test opens
 * the window by uid or with the player model, lets its opening run for 0.3 s, feeds in a server
 * reply where one is needed, then taps buttons and reads labels, pictures and outgoing packets.
 * Someone else's profile goes from request through a waiting state to the reply, while the
 * player's own is filled straight from the model. The player, the friend list and the window are
 * shared state, so steps within a test build on what earlier steps left behind.
 */
#include "SocialTestSupport.h"

#include "common/ResultCodes.h"
#include "core/Config.h"
#include "room/PlayerView.h"
#include "windows/UserInfoWindow.h"

namespace social_test {
namespace {

// Both helpers look the window up again on each call, so a test can use them across closing and
// reopening without keeping a pointer.
class UserInfoWindowTest : public SocialTest {
protected:
    UserInfoWindow* window() const { return UserInfoWindow::existing(); }
    bool waiting() const { return Loading::get(window()) != nullptr; }

    // Plays both sides of opening a stranger: the window asks for the uid, and the reply carries
    // that same uid, without which it would be ignored. The request packet stays among the sent
    // ones, so tests filter by message id when they look for a later packet.
    void openOther(const msg_user_info& info) {
        UserInfoWindow::show(info.uid());
        host.advance(0.3);
        fromServer(ID1_CG_ACCOUNT, ID2_G2C_GET_USER_INFO, 0, &info);
    }
    // Hidden buttons are left out and disabled ones get the suffix "(off)", so one comparison
    // covers both properties. The order is that of the list below, not of the layout, and expected
    // vectors must follow it.
    std::vector<std::string> shownButtons() const {
        std::vector<std::string> names;
        for (const char* name :
             {"Edit", "Report", "Recharge", "Add_Friend", "Del_Friend", "Buy_Gift", "Get_Gift", "Like", "Join"}) {
            const std::string path = std::string("Btns/") + name;
            if (visible(path))
                names.push_back(std::string(name) + (enabled(path) ? "" : "(off)"));
        }
        return names;
    }
};

// ---- opening ----

TEST_F(UserInfoWindowTest, TheOwnProfileOpensFromThePlayerModelWithItsOwnButtons) {
    // These values differ from the fixture's, so the labels below can come from nowhere but the
    // model at the time of opening; 1500 chips is shown shortened as "1.5K".
    me->chips = 1500;
    me->like = 8;
    me->city = "Lakeside";
    UserInfoWindow::show(me);
    host.advance(0.3);
    // The own profile needs no round trip: no request goes out and no loading indicator is put up.
    EXPECT_TRUE(sent(ID1_CG_ACCOUNT, ID2_C2G_GET_USER_INFO).empty());
    EXPECT_FALSE(waiting());
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(host.audio().effects().back().file, "Sound/sfx_ui_popup.mp3");
    EXPECT_EQ(shown("UserInfo/UserName"), "Me");
    EXPECT_EQ(shown("UserInfo/UserID"), "ID:77");
    EXPECT_EQ(shown("Info/Chip_Label"), "1.5K");
    EXPECT_EQ(shown("Info/City_Label"), "Lakeside");
    EXPECT_EQ(shownButtons(), (std::vector<std::string>{"Edit", "Recharge", "Buy_Gift"}));
    EXPECT_FALSE(visible("Btns/LabelLikeTime"));

    // In a room the profile is only shown, not edited.
    window()->setVisible(false);
    // The window is hidden first because showing a profile that is already open does nothing. A
    // non-zero room id then turns Edit off but leaves it visible.
    me->roomId = 3;
    UserInfoWindow::show(me);
    host.advance(0.3);
    EXPECT_EQ(shownButtons(), (std::vector<std::string>{"Edit(off)", "Recharge", "Buy_Gift"}));
}

TEST_F(UserInfoWindowTest, AnotherProfileWaitsBlankForTheServerAndFillsFromItsReply) {
    UserInfoWindow::show(kOther);
    host.advance(0.3);
    const auto requests = sent(ID1_CG_ACCOUNT, ID2_C2G_GET_USER_INFO);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].as<msg_c2g_get_user_info>().uid(), kOther);
    EXPECT_TRUE(waiting());
    // Until the reply comes, the window shows neutral values, uid 0 and the default face, and its
    // buttons are disabled, so nothing can be done to a player whose data is not there yet.
    EXPECT_EQ(shown("UserInfo/UserID"), "ID:0");
    EXPECT_EQ(picture("Info/Avatar"), "GUI/Face/default.png");
    EXPECT_EQ(shownButtons(),
              (std::vector<std::string>{"Report(off)", "Add_Friend(off)", "Get_Gift(off)", "Like(off)", "Join(off)"}));

    // A profile of someone else (the lobby asking for its own, say) is not this one.
    msg_user_info stranger = profile(999);
    // The reply is matched by uid: 999 is not the 4242 asked for, so the window goes on waiting.
    fromServer(ID1_CG_ACCOUNT, ID2_G2C_GET_USER_INFO, 0, &stranger);
    EXPECT_TRUE(waiting());

    const msg_user_info info = profile(kOther);
    fromServer(ID1_CG_ACCOUNT, ID2_G2C_GET_USER_INFO, 0, &info);
    EXPECT_FALSE(waiting());
    EXPECT_EQ(shown("UserInfo/UserName"), "Other");
    // The uid is grouped in threes from the right with a dash, so 4242 becomes "4-242", while the
    // two digits of 77 stay as they are.
    EXPECT_EQ(shown("UserInfo/UserID"), "ID:4-242");
    EXPECT_EQ(shown("Info/Level_Num"), "7");
    EXPECT_EQ(shown("Info/Like_Label"), "12");
    EXPECT_EQ(shown("Info/Birth_Label"), "1990-04-01");
    // Sex 2 and face 2 together select the picture female02. The same sex value shows the node
    // Gender_1 and hides Gender_2, so the node's number is not the sex value.
    EXPECT_EQ(picture("Info/Avatar"), "GUI/Face/female02.png");
    EXPECT_TRUE(visible("Info/Gender_1"));
    EXPECT_FALSE(visible("Info/Gender_2"));
    // The other player sits in no room: nothing to join.
    EXPECT_EQ(shownButtons(), (std::vector<std::string>{"Report(off)", "Add_Friend", "Get_Gift", "Like", "Join(off)"}));
}

TEST_F(UserInfoWindowTest, OpeningTheProfileAlreadyShownDoesNothing) {
    UserInfoWindow::show(kOther);
    // The second call comes while the first request is still unanswered, and it must not send
    // another one.
    UserInfoWindow::show(kOther);
    EXPECT_EQ(sent(ID1_CG_ACCOUNT, ID2_C2G_GET_USER_INFO).size(), 1u);
    // Uid 0 stands for no player, and asking for it sends nothing. The check reads all packets,
    // and finds none because the read above has already taken the request.
    UserInfoWindow::show(0);
    EXPECT_TRUE(sent().empty());
    host.advance(0.3);

    // Closing without an answer must also take the loading indicator away. After that the same uid
    // counts as a new opening and is requested afresh.
    tap("UserInfo/BtnClose");
    host.advance(0.5);
    EXPECT_FALSE(window()->isVisible());
    EXPECT_FALSE(waiting());
    UserInfoWindow::show(kOther);
    EXPECT_EQ(sent(ID1_CG_ACCOUNT, ID2_C2G_GET_USER_INFO).size(), 1u);
}

TEST_F(UserInfoWindowTest, OnlyTheChosenTabShows) {
    UserInfoWindow::show(me);
    host.advance(0.3);
    const struct {
        const char* tab;
        // The tab that is open at the start comes last, so the first tap already has to switch
        // views and the last one has to come back.
        const char* view;
    } tabs[] = {{"TitleBtn_Tit", "UserInfoViewFortune"},
                {"TitleBtn_Ach", "UserInfoViewAchievement"},
                {"TitleBtn_Gif", "UserInfoViewGift"},
                {"TitleBtn_Inf", "UserInfoViewInfo"}};
    // After a tap all four views are checked, so a view left open under the new one is caught.
    // Comparing the view names as pointers works because both loops walk the same array.
    for (const auto& each : tabs) {
        tap(each.tab);
        for (const auto& other : tabs)
            EXPECT_EQ(visible(other.view), other.view == each.view) << other.view << " after " << each.tab;
    }
    tap("TitleBtn_Gif");
    EXPECT_TRUE(visible("UserInfoViewGift/NoGifts")) << "the own record has no gifts";
    tap("TitleBtn_Ach");
    // Hiding and showing again must forget the achievement tab and start on the info tab.
    window()->setVisible(false);
    UserInfoWindow::show(me);
    EXPECT_TRUE(visible("UserInfoViewInfo"));
    EXPECT_FALSE(visible("UserInfoViewAchievement"));
}

// ---- likes ----

TEST_F(UserInfoWindowTest, ALikeWaitsOutItsCooldownInWholeMinutes) {
    // The label is the cooldown in seconds divided by 60 and rounded down: 150 gives 2, and 59
    // gives 0. The label "(0)" therefore does not mean that a like is allowed; 59 seconds still
    // refuse it, and only 0 sends. A sent like starts a new hour at once, shown as "(60)", without
    // waiting for an answer.
    const struct {
        std::int32_t cooldown;
        const char* label;
        bool sends;
        const char* afterwards;
    } cases[] = {
        {150, "(2)", false, "(2)"},
        {59, "(0)", false, "(0)"},
        {0, "(0)", true, "(60)"},
    };
    for (const auto& c : cases) {
        // Each case gets its own uid, 4393, 4302 and 4243, so no case reopens the player of the
        // one before.
        msg_user_info info = profile(kOther + c.cooldown + 1);
        info.set_like_time(c.cooldown);
        openOther(info);
        EXPECT_EQ(shown("Btns/LabelLikeTime"), c.label) << c.cooldown;
        tap("Btns/Like");
        const auto likes = sent(ID1_CG_ACCOUNT, ID2_C2G_LIKE);
        ASSERT_EQ(likes.size(), c.sends ? 1u : 0u) << c.cooldown;
        if (c.sends) {
            EXPECT_EQ(likes[0].as<msg_c2g_like>().uid(), info.uid());
            EXPECT_EQ(messageBox(), kNoBox);
        } else {
            // The refusal names the same whole minutes as the label, so for 59 seconds it says 0.
            EXPECT_EQ(messageBox(),
                      text("ui_like_time_wait_0") + std::to_string(c.cooldown / 60) + text("ui_like_time_wait_1"));
        }
        EXPECT_EQ(shown("Btns/LabelLikeTime"), c.afterwards) << c.cooldown;
        closeMessageBox();
        tap("UserInfo/BtnClose");
        host.advance(0.5);
    }
}

TEST_F(UserInfoWindowTest, TheCooldownCountsDownEverySecondAndStopsAtZero) {
    msg_user_info info = profile(kOther);
    info.set_like_time(150);
    openOther(info);
    // 31 seconds leave 119, which is 1 whole minute; after 30 it would still be exactly 120 and
    // read "(2)".
    host.advance(31);
    EXPECT_EQ(shown("Btns/LabelLikeTime"), "(1)");
    // 200 seconds are more than the 119 left, so the count has to stop at zero instead of going
    // negative, and the like is then allowed.
    host.advance(200);
    EXPECT_EQ(shown("Btns/LabelLikeTime"), "(0)");
    tap("Btns/Like");
    EXPECT_EQ(sent(ID1_CG_ACCOUNT, ID2_C2G_LIKE).size(), 1u);
}

// ---- rooms ----

TEST_F(UserInfoWindowTest, APlayerInAGameShowsItAndCanBeJoinedWithEnoughChips) {
    msg_user_info info = profile(kOther);
    // Filling in the room info is what marks the player as in a game. The same four values must
    // come back in the join request below.
    auto* room = info.mutable_roominfo();
    room->set_game(3);
    room->set_roomsubtype(1);
    room->set_roomlv(1);
    room->set_roomid(9);
    openOther(info);
    EXPECT_TRUE(visible("Info/ON"));
    EXPECT_FALSE(visible("Info/OFF"));
    EXPECT_EQ(picture("Info/Game_Icon"), "GUI/Lobby/Logo_Baccarat.png");
    const std::int64_t minimum = Config::roomMinBet(3, 1, 1);
    EXPECT_EQ(shown("Info/Room_Chip_Label"), text("room_min_bet") + std::to_string(minimum));
    ASSERT_TRUE(enabled("Btns/Join"));

    // One chip below the minimum is refused with a message and sends nothing, while exactly the
    // minimum is enough, so the limit is inclusive.
    me->chips = minimum - 1;
    tap("Btns/Join");
    EXPECT_EQ(messageBox(), text("room_enter_chips_insufficient"));
    EXPECT_TRUE(sent(ID1_CG, ID2_C2G_ENTER_ROOM_REQ).empty());
    closeMessageBox();

    me->chips = minimum;
    tap("Btns/Join");
    const auto entries = sent(ID1_CG, ID2_C2G_ENTER_ROOM_REQ);
    ASSERT_EQ(entries.size(), 1u);
    // The header code marks this as entering by invitation, apart from the room named in the body.
    EXPECT_EQ(entries[0].head.code, common::code::kEnterRoomInvited);
    const auto request = entries[0].as<msg_c2g_enter_room_req>();
    EXPECT_EQ(request.game(), 3);
    EXPECT_EQ(request.roomsubtype(), 1);
    EXPECT_EQ(request.roomlv(), 1);
    EXPECT_EQ(request.roomid(), 9);

    // A player in the lobby: "OFF", and the last game's icon and minimum stay.
    tap("UserInfo/BtnClose");
    host.advance(0.5);
    openOther(profile(kOther + 1));
    EXPECT_FALSE(visible("Info/ON"));
    EXPECT_TRUE(visible("Info/OFF"));
    EXPECT_EQ(picture("Info/Game_Icon"), "GUI/Lobby/Logo_Baccarat.png");
    EXPECT_EQ(shown("Info/Room_Chip_Label"), text("room_min_bet") + std::to_string(minimum));
}

// ---- friends ----

TEST_F(UserInfoWindowTest, AddingTheShownPlayerAsksFirstAndItsAnswerClosesTheWindow) {
    openOther(profile(kOther));
    tap("Btns/Add_Friend");
    EXPECT_EQ(messageBox(), text("friend_add_confirm"));
    // Cancelling must leave the window usable, so the same button is tapped again right after.
    tap("Message/BtnCancel");
    EXPECT_TRUE(sent(ID1_CW_FRIEND, ID2_C2W_ADD_FRIEND).empty());

    tap("Btns/Add_Friend");
    tap("Message/BtnOK");
    const auto requests = sent(ID1_CW_FRIEND, ID2_C2W_ADD_FRIEND);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].as<msg_c2w_add_friend>().uid(), kOther);

    // The friend list learns of the new friend from this answer, not from the request. That entry
    // is what makes the profile offer removal when it is opened again below.
    msg_friend added;
    added.set_uid(kOther);
    added.set_sex(2);
    added.set_face(2);
    added.set_nickname("Other");
    added.set_state(online);
    fromServer(ID1_CW_FRIEND, ID2_W2C_ADD_FRIEND, common::code::kFriendAdded, &added);
    closeMessageBox();
    host.advance(0.5);
    EXPECT_FALSE(window()->isVisible());

    // Now a friend: the profile offers removing instead.
    openOther(profile(kOther));
    EXPECT_FALSE(visible("Btns/Add_Friend"));
    tap("Btns/Del_Friend");
    tap("Message/BtnOK");
    const auto removals = sent(ID1_CW_FRIEND, ID2_C2W_DEL_FRIEND);
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0].as<msg_c2w_del_friend>().uid(), kOther);
}

// ---- updates ----

TEST_F(UserInfoWindowTest, TheOwnProfileFollowsProfileChangesAndAttributeUpdates) {
    UserInfoWindow::show(me);
    host.advance(0.3);
    msg_g2c_set_user_info change;
    change.set_nickname("Renamed");
    change.set_city("Hilltop");
    change.set_sex(2);
    // The saved profile reaches the open window without it being reopened, and no time has to pass
    // before the labels change.
    fromServer(ID1_CG_ACCOUNT, ID2_G2C_SET_USER_INFO, common::code::kProfileSaved, &change);
    EXPECT_EQ(shown("UserInfo/UserName"), "Renamed");
    EXPECT_EQ(shown("Info/City_Label"), "Hilltop");
    EXPECT_TRUE(visible("Info/Gender_1"));

    msg_g2c_attr_update update;
    // The update names its player by uid and the changed attribute by kind; here it is the own
    // chip count, and 2500000 is shortened to "2.5M".
    update.set_playerid(kMe);
    update.set_attr(chip);
    update.set_value(2500000);
    fromServer(ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, 0, &update);
    EXPECT_EQ(shown("Info/Chip_Label"), "2.5M");
}

// ---- seats ----

TEST_F(UserInfoWindowTest, TouchingASeatedPlayerOpensTheirProfileAndTheOwnSeatTheOwnOne) {
    auto seat = PlayerView::create();
    ASSERT_TRUE(seat);
    scene->addChild(seat);
    msg_g2c_room_player_join join;
    join.set_uid(kOther);
    join.set_sex(2);
    join.set_face(5);
    join.set_nickname("Other");
    join.set_chips(2500);
    join.set_seat(1);
    join.set_lv(3);
    join.set_exp(40);
    seat->showOthers();
    seat->setData(join);
    host.frame();
    tap("Others");
    auto requests = sent(ID1_CG_ACCOUNT, ID2_C2G_GET_USER_INFO);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].as<msg_c2g_get_user_info>().uid(), kOther);
    tap("UserInfo/BtnClose");
    host.advance(0.5);

    // Only the uid changes, so the seat data still says "Other". That the window then shows "Me"
    // without a request proves it was filled from the player model and not from the seat.
    join.set_uid(kMe);
    seat->showSelf(true);
    seat->setData(join);
    host.frame();
    tap("Self");
    host.advance(0.3);
    EXPECT_TRUE(sent(ID1_CG_ACCOUNT, ID2_C2G_GET_USER_INFO).empty());
    EXPECT_EQ(shown("UserInfo/UserName"), "Me");
}

} // namespace
} // namespace social_test
