/*
 * Plays both the player and the server around the invite window: it opens the window, answers the
 * friend-list request, taps entries and reads back the widgets and the packets sent. Opening
 * starts a wait that ends with a list, a broken list or a timeout, and each leaves the window in a
 * different state. The selected entries then decide what the invitation carries. The checks on
 * sent packets rely on open() having already taken the list request, so later packets are counted
 * from zero.
 */
#include "RoomWindowsTestSupport.h"

#include "room/InviteWindow.h"

#include "engine/ui/ImageView.h"

namespace room_windows_test {
namespace {

// Sex and face have defaults because most cases care only about uid and nickname.
struct Friend {
    std::int32_t uid;
    const char* nickname;
    std::int32_t sex = 1;
    std::int32_t face = 2;
};

class InviteWindowTest : public RoomWindowsTest {
protected:
    InviteWindow* window() const { return InviteWindow::instance(); }

    // Opens the window and takes the friend-list request it sends.
    void open() {
        InviteWindow::show();
        host.frame();
        auto packets = sent();
        // An ASSERT in a helper leaves only the helper; the test that called open() goes on after
        // the failure is recorded.
        ASSERT_EQ(packets.size(), 1u);
        EXPECT_EQ(packets[0].head.id1, ID1_CW_FRIEND);
        EXPECT_EQ(packets[0].head.id2, ID2_C2W_GET_FRIEND_LIST);
        EXPECT_EQ(packets[0].head.code, 81);
        // The request has no body: the head alone says what is asked for.
        EXPECT_EQ(packets[0].head.length, 0);
        host.advance(0.3);
    }
    // Marks each friend as online, so an entry missing from the window was left out for another
    // reason than its state.
    void friendList(const std::vector<Friend>& friends) {
        msg_w2c_get_friend_list list;
        for (const Friend& f : friends) {
            msg_friend* entry = list.add_friends();
            entry->set_uid(f.uid);
            entry->set_sex(f.sex);
            entry->set_face(f.face);
            entry->set_nickname(f.nickname);
            entry->set_state(online);
        }
        fromServer(ID1_CW_FRIEND, ID2_W2C_GET_FRIEND_LIST, 0, &list);
    }
    // Entries are counted from 1, as in the layout.
    static std::string entry(int i) { return "Invite/Player" + std::to_string(i); }
    bool checked(int i) const { return visible(entry(i) + "/ChackMark_Frame"); }
    bool allMark() const { return visible("Invite/BtnAll/CheckMark"); }
    // Collects the visible entries only, so text left in a hidden entry does not count as an
    // offered friend.
    std::vector<std::string> names() const {
        std::vector<std::string> shownNames;
        for (int i = 1; i <= 3; ++i) {
            if (visible(entry(i)))
                shownNames.push_back(textOf(entry(i) + "/Name"));
        }
        return shownNames;
    }
    // The busy indicator is looked up on the window itself; finding one means that an answer is
    // still awaited.
    bool busy() const { return Loading::get(window()) != nullptr; }
};

TEST_F(InviteWindowTest, OpeningAsksForTheFriendsAndWaitsWithNothingToPress) {
    open();
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(effects(), std::vector<std::string>{"Sound/sfx_ui_popup.mp3"});
    EXPECT_TRUE(busy());
    EXPECT_TRUE(names().empty());
    EXPECT_FALSE(visible("Invite/LabelAllOffilne"));
    EXPECT_FALSE(enabled("Invite/BtnAll"));
    EXPECT_FALSE(enabled("Invite/BtnInvite"));
}

TEST_F(InviteWindowTest, FriendsAtTheTableAreSkippedAndThreeAreOfferedInListOrder) {
    // Has to happen before the list arrives, since the seated players are left out when the
    // entries are filled.
    SeatedPlayers::seat(12);
    open();
    friendList({{11, "ann", 2, 4}, {12, "bob"}, {13, "cid"}, {14, "dan"}, {15, "eve"}});
    EXPECT_FALSE(busy());
    // Of 11 to 15, 12 sits at the table, so 11, 13 and 14 take the three entries. 15 finds no
    // entry left.
    EXPECT_EQ(names(), (std::vector<std::string>{"ann", "cid", "dan"}));
    EXPECT_EQ(window()->entryUids(), (std::vector<std::int32_t>{11, 13, 14}));
    const auto* face = dynamic_cast<engine::ui::ImageView*>(host.find(entry(1) + "/Face"));
    EXPECT_EQ(face->getPictureName(), Utility::facePath(2, 4));
    EXPECT_FALSE(checked(1) || checked(2) || checked(3));
    EXPECT_TRUE(enabled("Invite/BtnAll"));
    EXPECT_FALSE(enabled("Invite/BtnInvite"));
    EXPECT_FALSE(allMark());
    EXPECT_FALSE(visible("Invite/LabelAllOffilne"));
}

TEST_F(InviteWindowTest, WhatAListWithNobodyToOfferShows) {
    const struct {
        const char* name;
        std::vector<Friend> friends;
        bool allOffline;
        bool btnAll;
    } cases[] = {
        {"nobody online", {}, true, false},
        {"everyone at the table", {{kMe + 1, "ann"}, {kMe + 2, "bob"}}, false, true},
    };
    // Both stay seated for all cases; the first case is not touched by it, as its list is empty.
    SeatedPlayers::seat(kMe + 1);
    SeatedPlayers::seat(kMe + 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        friendList(c.friends);
        EXPECT_TRUE(names().empty());
        EXPECT_EQ(visible("Invite/LabelAllOffilne"), c.allOffline);
        EXPECT_EQ(enabled("Invite/BtnAll"), c.btnAll);
        EXPECT_FALSE(enabled("Invite/BtnInvite"));
        // Closing lets the next round open the window anew and send its own request, which open()
        // insists on.
        tap("Invite/BtnClose");
        host.advance(0.3);
    }
}

TEST_F(InviteWindowTest, NoAnswerInFiveSecondsShowsAllOfflineAndALateListStillFills) {
    open();
    // open() has already used 0.3 s, so this check falls at about 4.8 s, just inside the wait. The
    // 0.6 s below take it to about 5.4 s, past the limit of five.
    host.advance(4.5);
    EXPECT_TRUE(busy());
    EXPECT_FALSE(visible("Invite/LabelAllOffilne"));
    host.advance(0.6);
    EXPECT_FALSE(busy());
    EXPECT_TRUE(visible("Invite/LabelAllOffilne"));

    // The timeout ends the wait but not the interest in the answer: a list that comes later is
    // still shown and takes the label away.
    friendList({{11, "ann"}});
    EXPECT_EQ(names(), std::vector<std::string>{"ann"});
    EXPECT_FALSE(visible("Invite/LabelAllOffilne")) << "it would contradict the list";
}

TEST_F(InviteWindowTest, SelectAllAndSingleEntriesDecideWhetherInviteCanBePressed) {
    open();
    friendList({{11, "ann"}, {13, "cid"}});
    tap("Invite/BtnAll");
    EXPECT_TRUE(checked(1) && checked(2));
    EXPECT_TRUE(allMark());
    EXPECT_TRUE(enabled("Invite/BtnInvite"));

    // Dropping one entry takes the mark off BtnAll but leaves the other selected, and one is
    // enough for an invitation.
    tap(entry(1));
    EXPECT_FALSE(checked(1));
    EXPECT_TRUE(checked(2));
    EXPECT_FALSE(allMark());
    EXPECT_TRUE(enabled("Invite/BtnInvite"));

    tap(entry(2));
    EXPECT_FALSE(enabled("Invite/BtnInvite"));
    // The mark on BtnAll follows the entries: picking both by hand sets it just as BtnAll itself
    // does.
    tap(entry(1));
    tap(entry(2));
    EXPECT_TRUE(allMark()) << "every shown entry is selected";

    // With everything selected, the same button clears the selection instead.
    tap("Invite/BtnAll");
    EXPECT_FALSE(checked(1) || checked(2) || allMark());
    EXPECT_FALSE(enabled("Invite/BtnInvite"));
}

TEST_F(InviteWindowTest, InviteSendsTheSelectedFriendsAndKeepsTheWindowOpen) {
    open();
    friendList({{11, "ann"}, {13, "cid"}, {14, "dan"}});
    // Tapped in reverse on purpose: the packet must list 11 before 14, in the order of the entries
    // and not of the taps. 13 was not selected and must be absent.
    tap(entry(3));
    tap(entry(1));
    tap("Invite/BtnInvite");
    auto packets = sent();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].head.id1, ID1_CW_ROOM);
    EXPECT_EQ(packets[0].head.id2, ID2_C2W_ROOM_INVITE);
    EXPECT_EQ(packets[0].head.code, 0);
    const auto invite = packets[0].as<msg_c2w_room_invite>();
    EXPECT_EQ(std::vector<std::int32_t>(invite.fid().begin(), invite.fid().end()), (std::vector<std::int32_t>{11, 14}));
    EXPECT_TRUE(busy());
    EXPECT_TRUE(window()->isVisible());
    // The selection survives the sending, so the window is not reset by it.
    EXPECT_TRUE(checked(1) && checked(3));

    fromServer(ID1_CW_ROOM, ID2_W2C_ROOM_INVITE, 0);
    EXPECT_FALSE(busy()) << "the built-in answer hides every busy indicator";
    // Runs past the five seconds of the friend-list wait, to show that no timer closes the window
    // afterwards.
    host.advance(5.5);
    EXPECT_TRUE(window()->isVisible());
}

TEST_F(InviteWindowTest, ClosingForgetsTheListAndTheChoice) {
    open();
    friendList({{11, "ann"}, {13, "cid"}});
    tap("Invite/BtnAll");
    tap("Invite/BtnClose");
    host.advance(0.3);
    EXPECT_FALSE(window()->isVisible());
    // There are always three slots, with 0 for an empty one.
    EXPECT_EQ(window()->entryUids(), (std::vector<std::int32_t>{0, 0, 0}));

    // Reopening sends a new request and starts from nothing; the old friends must not show while
    // the new list is awaited.
    open();
    EXPECT_TRUE(names().empty());
    EXPECT_FALSE(checked(1) || checked(2) || allMark());
    EXPECT_FALSE(enabled("Invite/BtnAll"));
    EXPECT_FALSE(enabled("Invite/BtnInvite"));
    host.tap({320, 20});
    host.advance(0.3);
    EXPECT_FALSE(window()->isVisible()) << "the dimmed backdrop closes it too";
}

TEST_F(InviteWindowTest, AListForAClosedWindowIsNotShownAtTheNextOpening) {
    open();
    tap("Invite/BtnClose");
    host.advance(0.3);
    // An answer that arrives while the window is closed must be dropped, otherwise the next
    // opening would show it before its own list.
    friendList({{11, "ann"}, {13, "cid"}, {14, "dan"}});
    EXPECT_EQ(window()->entryUids(), (std::vector<std::int32_t>{0, 0, 0}));

    open();
    friendList({{13, "cid"}});
    EXPECT_EQ(names(), std::vector<std::string>{"cid"});
    // The new list is shorter than the dropped one, so leftovers would show as 14 or another uid
    // in the last two slots.
    EXPECT_EQ(window()->entryUids(), (std::vector<std::int32_t>{13, 0, 0}));
}

TEST_F(InviteWindowTest, ABrokenListOnlyEndsTheWait) {
    open();
    auto bytes = test_support::packetBytes(ID1_CW_FRIEND, ID2_W2C_GET_FRIEND_LIST, 0);
    const std::uint8_t junk[] = {0x0A, 0x02, 0x08};
    bytes.insert(bytes.end(), std::begin(junk), std::end(junk));
    // Byte 6 is set to the number of bytes appended, 3, so that the packet is complete and only
    // its content cannot be parsed.
    bytes[6] = sizeof junk;
    fromServerBytes(bytes);
    EXPECT_FALSE(busy());
    EXPECT_TRUE(names().empty());
    // A broken list is not an empty one: the wait ends, but nothing is claimed about the friends
    // being offline.
    EXPECT_FALSE(visible("Invite/LabelAllOffilne"));
}

TEST_F(InviteWindowTest, TheHandlerLeavesWithTheScene) {
    open();
    EXPECT_EQ(Net::instance().handlerCount(ID1_CW_FRIEND, ID2_W2C_GET_FRIEND_LIST), 1u);
    host.director().replaceScene(engine::Scene::create());
    // The fixture holds a reference of its own; as long as it does, the old scene and its window
    // cannot be destroyed and the handler stays registered.
    scene.reset();
    host.frame();
    EXPECT_EQ(Net::instance().handlerCount(ID1_CW_FRIEND, ID2_W2C_GET_FRIEND_LIST), 0u);
}

} // namespace
} // namespace room_windows_test
