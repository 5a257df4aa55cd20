/*
 * Runs a whole room, with its seat views, player table, buttons and network handlers, against an
 * in-memory server. The fixture puts the local player's seat into the model, enter() creates the
 * room and makes it the running scene, and receive() delivers server messages to it. Results are
 * read from the seat views, from Room's static player table and from the packets the client sent.
 * Messages have to come after enter(), since the room's handlers are registered only while it is
 * in the scene.
 */
#include "FakeGate.h"
#include "MessageBox.h"
#include "RoomTestSupport.h"
#include "common/ResultCodes.h"

#include "core/SceneSwitch.h"
#include "core/Utility.h"
#include "room/GameRuleWindow.h"
#include "room/RoomChatWindow.h"
#include "ui/MessageWindow.h"

namespace room_test {
namespace {

using test_support::Packet;

constexpr double kFrame = engine::HeadlessHost::kFrame;
// Five seats, the own one 3: view index i shows seat (i + 3) mod 5.
constexpr std::int32_t kSeats = 5;
constexpr std::int32_t kOwnSeat = 3;
constexpr std::int32_t kRight = 41;    // seat 4, view 1
constexpr std::int32_t kAcross = 42;   // seat 0, view 2
constexpr std::int32_t kStanding = 49; // seat 7: in the table, without a view

// A room on the manual clock, its gate on the in-memory server.
class RoomTest : public ClientTest {
protected:
    // The player table is static and outlives a room, so it is cleared before and after a test.
    // The model needs its seat before a room is created, because creation puts the local player
    // into the table.
    RoomTest() {
        TestRoom::players().clear();
        me->game = e_game_type_videopoker;
        me->roomSubType = 1;
        me->roomLevel = 1;
        me->roomId = 9;
        me->seatId = kOwnSeat;
    }
    ~RoomTest() override { TestRoom::players().clear(); }

    void enter(int seats = kSeats) {
        room = TestRoom::create(seats);
        ASSERT_TRUE(room);
        host.run(room);
    }
    // Right and across seated, one player standing.
    void fillTable() {
        join(joinMessage(kRight, 4));
        join(joinMessage(kAcross, 0));
        join(joinMessage(kStanding, 7));
    }

    // The code travels in the packet head, apart from the body. The body may be null, as for the
    // answer to a leave request.
    void receive(std::uint16_t id1, std::uint16_t id2, std::uint16_t code, const google::protobuf::Message* body) {
        gate.send(id1, id2, code, body);
    }
    void join(const msg_g2c_room_player_join& message) { receive(ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_JOIN, 0, &message); }
    void like(std::uint32_t from, std::uint32_t to) {
        msg_g2c_like_res message;
        message.set_frompid(from);
        message.set_topid(to);
        receive(ID1_CG_ACCOUNT, ID2_G2C_LIKE, 0, &message);
    }
    // A gift to the whole table without `to`.
    void gift(std::uint16_t code, std::uint32_t from, std::optional<std::uint32_t> to, unsigned giftId = kPictureGift) {
        msg_g2c_give_gift_res message;
        message.set_frompid(from);
        message.set_frompface(1);
        message.set_frompnick("Giver");
        message.set_frompsex(1);
        message.set_giftid(giftId);
        if (to)
            message.set_topid(*to);
        receive(ID1_CG, ID2_G2C_GIVE_GIFT_RES, code, &message);
    }
    void attr(std::int32_t uid, e_attr which, std::int64_t value) {
        msg_g2c_attr_update message;
        message.set_playerid(static_cast<std::uint32_t>(uid));
        message.set_attr(which);
        message.set_value(value);
        receive(ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, 0, &message);
    }

    std::vector<Packet> sent() { return gate.sent(); }
    // Takes the started sounds off the list, those of other files included, so a second count
    // needs new sounds. Tests call sounds("") to empty the list before a case.
    int sounds(const std::string& file) {
        int count = 0;
        for (const auto& sound : host.audio().takeStarted())
            count += sound.file == file;
        return count;
    }
    // The flying sprites of the seat layer that show the picture.
    std::vector<engine::Node*> flights(const char* picture) const {
        std::vector<engine::Node*> found;
        for (const auto& child : room->seats()->getChildren())
            if (shows(child.get(), picture))
                found.push_back(child.get());
        return found;
    }
    // Faces are given in world coordinates, flying sprites in those of the seat layer, so the face
    // is converted before the two are compared.
    engine::Vec2 face(PlayerView* view) const { return room->seats()->convertToNodeSpace(view->getSelfFacePos()); }
    PlayerView* view(int index) const { return room->getSeatViews().at(index); }
    // One word per seat view in view order, so the own seat comes first whatever its seat number.
    std::vector<std::string> displays() const {
        std::vector<std::string> shown;
        for (PlayerView* seat : room->getSeatViews())
            shown.push_back(seat->isEmptyShown()    ? "empty"
                            : seat->isSelfShown()   ? "self"
                            : seat->isOthersShown() ? "others"
                                                    : "none");
        return shown;
    }
    std::string messageBox() const { return test_support::messageBoxText(host); }
    void tap(const char* path) { ASSERT_TRUE(host.tapPath(path)) << path; }

    // Members are destroyed in reverse order, so the fixture lets go of the room before the gate
    // is taken down.
    test_support::FakeGate gate{host};
    engine::RefPtr<TestRoom> room;
};

TEST_F(RoomTest, CreationStacksTheLayersAndSeatsTheLocalPlayerInTheTable) {
    // 2^32 + 7 is 4294967303; the table entry keeps the low 32 bits, which are 7.
    me->exp = (std::int64_t{1} << 32) + 7;
    room = TestRoom::create(kSeats);
    ASSERT_TRUE(room);
    const auto children = room->getChildren();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0].get(), room->tables());
    EXPECT_EQ(children[1].get(), room->seats());
    EXPECT_EQ(children[2].get(), room->effects());
    for (const char* button : {"BtnLobby", "BtnHelp", "BtnChat"})
        EXPECT_TRUE(widget<engine::ui::Widget>(room->seats(), button)) << button;

    // The room has not been run here and no join has arrived: creating it is enough to fill in
    // this entry.
    PlayerInfo self;
    ASSERT_TRUE(Room::getPlayerInfoByUID(kOwnUid, self));
    EXPECT_EQ(self.seat, kOwnSeat);
    EXPECT_EQ(self.nickname, "Me");
    EXPECT_EQ(self.chips, 12345);
    EXPECT_EQ(self.lv, 4);
    EXPECT_EQ(self.exp, 7) << "the low 32 bits";
    EXPECT_EQ(Room::playerCount(), 1u);
}

TEST_F(RoomTest, EnteringBuildsTheSeatsOnceAndRegistersTheRoomHandlersWhileInTheScene) {
    const std::pair<std::uint16_t, std::uint16_t> pairs[] = {
        {ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_JOIN}, {ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_LEAVE},
        {ID1_CG_ACCOUNT, ID2_G2C_LIKE},          {ID1_CG, ID2_G2C_GIVE_GIFT_RES},
        {ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE},   {ID1_CG_ROOM, ID2_G2C_LEAVE_ROOM_RES},
    };
    enter();
    EXPECT_EQ(displays(), (std::vector<std::string>{"self", "empty", "empty", "empty", "empty"}));
    EXPECT_EQ(view(0)->getPosition(), engine::Vec2(20, 200));
    EXPECT_EQ(view(4)->getPosition(), engine::Vec2(20, 460));
    EXPECT_TRUE(RoomChatWindow::instance() && RoomChatWindow::instance()->getParent() == room.get());
    // The windows the room preloads listen on some of these pairs as well.
    for (const auto& [id1, id2] : pairs)
        EXPECT_GE(Net::instance().handlerCount(id1, id2), 1u) << id1 << "/" << id2;
    // Preloaded windows add handlers of their own, so the room's are told apart by the prefix
    // "Room::" in their names. rfind() with position 0 matches at the start of the name only. One
    // per pair is expected.
    const auto roomHandlers = [] {
        const std::vector<std::string> names = Net::instance().handlerNames();
        return std::count_if(names.begin(), names.end(),
                             [](const std::string& name) { return name.rfind("Room::", 0) == 0; });
    };
    EXPECT_EQ(roomHandlers(), static_cast<long>(std::size(pairs)));

    host.run(engine::Scene::create());
    for (const auto& [id1, id2] : pairs)
        EXPECT_EQ(Net::instance().handlerCount(id1, id2), 0u) << id1 << "/" << id2;

    // The fixture's reference keeps the room alive after another scene has taken its place, so the
    // same object can enter again. Its seats must not be built a second time.
    const std::vector<PlayerView*> before = room->getSeatViews();
    host.run(room);
    EXPECT_EQ(room->initSeatsCalls, 1);
    EXPECT_EQ(room->getSeatViews(), before);
    // getSeatViews() would not reveal a second set of views left in the layer, so the children
    // themselves are counted.
    int views = 0;
    for (const auto& child : room->seats()->getChildren())
        views += dynamic_cast<PlayerView*>(child.get()) != nullptr;
    EXPECT_EQ(views, kSeats);
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_JOIN), 1u);
}

TEST_F(RoomTest, TheTableTurnsSoThatTheOwnSeatIsViewZero) {
    enter();
    // The view index is (seat - 3 + 5) mod 5: seat 0 gives 2, seat 2 gives 4 and the own seat 3
    // gives 0. view_to_logic() has to undo this for each seat.
    const std::int32_t viewOfSeat[kSeats] = {2, 3, 4, 0, 1};
    for (std::int32_t seat = 0; seat < kSeats; ++seat) {
        EXPECT_EQ(room->logic_to_view(seat), viewOfSeat[seat]) << seat;
        EXPECT_EQ(room->view_to_logic(viewOfSeat[seat]), seat) << seat;
        EXPECT_EQ(room->getPlayerViewBySeat(seat), view(viewOfSeat[seat])) << seat;
    }
    EXPECT_EQ(room->getPlayerViewBySeat(-1), nullptr);
    EXPECT_EQ(room->getPlayerViewBySeat(kSeats), nullptr);
    EXPECT_EQ(room->getPlayerViewByUID(kOwnUid), view(0));
    EXPECT_EQ(room->getPlayerViewByUID(1234), nullptr);
}

TEST_F(RoomTest, ARoomWithoutSeatsKeepsSeatNumbersAndOnlyTheTable) {
    // Without seats there is nothing to turn, so both conversions return their argument, even 7.
    enter(0);
    EXPECT_TRUE(room->getSeatViews().empty());
    EXPECT_EQ(room->logic_to_view(3), 3);
    EXPECT_EQ(room->view_to_logic(7), 7);
    EXPECT_EQ(room->getPlayerViewBySeat(0), nullptr);
    join(joinMessage(kRight, 0));
    EXPECT_TRUE(Room::hasPlayer(kRight));
    // The player is in the table but has no seat view, so the update is dropped and the 2500 chips
    // from the join stay.
    attr(kRight, chip, 99);
    PlayerInfo info;
    ASSERT_TRUE(Room::getPlayerInfoByUID(kRight, info));
    EXPECT_EQ(info.chips, 2500) << "an update needs a view";
}

TEST_F(RoomTest, JoinsFillTheTableAndTheSeatViewsOnlyWithinTheTable) {
    enter();
    join(joinMessage(kRight, 4, 1500000, 3, 40));
    EXPECT_EQ(displays(), (std::vector<std::string>{"self", "others", "empty", "empty", "empty"}));
    EXPECT_EQ(view(1)->getOwnerUid(), kRight);
    EXPECT_EQ(text(view(1), "Others/LabelChips"), Utility::forShort(1500000));
    EXPECT_EQ(text(view(1), "Name/Label"), "Player41");

    // Seat 7 lies outside the views' range of 0 to 4, so this join changes the table alone.
    join(joinMessage(kStanding, 7));
    EXPECT_EQ(displays(), (std::vector<std::string>{"self", "others", "empty", "empty", "empty"}));
    EXPECT_EQ(Room::getSeatByUID(kStanding), 7);

    // The same uid joins again at another seat. Its entry is replaced, not doubled: seat 4 answers
    // -1, seat 0 holds the new values, and the count stays at 3 with the own and the standing
    // player.
    auto moved = joinMessage(kRight, 0, 99, 8, 1);
    join(moved);
    PlayerInfo info;
    ASSERT_TRUE(Room::getPlayerInfoBySeat(0, info));
    EXPECT_EQ((std::vector<std::int64_t>{info.uid, info.chips, info.lv, info.exp}),
              (std::vector<std::int64_t>{kRight, 99, 8, 1}));
    EXPECT_EQ(Room::getUIDBySeat(4), -1);
    EXPECT_EQ(Room::getUIDBySeat(0), kRight);
    EXPECT_EQ(Room::playerCount(), 3u);

    join(joinMessage(kOwnUid, kOwnSeat, 4321));
    EXPECT_EQ(displays()[0], "self");
    EXPECT_EQ(text(view(0), "Self/chip_value"), Utility::forShort(4321));

    msg_g2c_room_player_join partial;
    partial.set_uid(77);
    join(partial);
    EXPECT_FALSE(Room::hasPlayer(77)) << "a join without its required fields is dropped";
}

TEST_F(RoomTest, ALeaveEmptiesTheSeatAndTheTableEntry) {
    enter();
    fillTable();
    msg_g2c_player_leave_room leave;
    leave.set_uid(kRight);
    leave.set_seat(0); // not read
    // The seat to empty is found through the uid. Had the 0 in the message been used, view 2 would
    // have been emptied, but it still shows its player and view 1 is the empty one.
    receive(ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_LEAVE, 0, &leave);
    EXPECT_EQ(displays(), (std::vector<std::string>{"self", "empty", "others", "empty", "empty"}));
    EXPECT_FALSE(Room::hasPlayer(kRight));

    leave.set_uid(kStanding);
    receive(ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_LEAVE, 0, &leave);
    EXPECT_FALSE(Room::hasPlayer(kStanding));
    EXPECT_EQ(displays(), (std::vector<std::string>{"self", "empty", "others", "empty", "empty"}));
}

TEST_F(RoomTest, ALikeFliesToItsReceiverFromTheSenderOrFromTheReceiverItself) {
    enter();
    fillTable();
    // A sender without a view has no face to start from, so the like starts and ends at the
    // receiver, view 2 to view 2. A receiver without a view gets neither sprite nor sound.
    const struct {
        const char* name;
        std::int32_t from, to;
        int fromView, toView; // -1: nothing flies
    } cases[] = {
        {"seated to seated", kRight, kAcross, 1, 2},
        {"standing sender", kStanding, kAcross, 2, 2},
        {"to the own seat", kAcross, kOwnUid, 2, 0},
        {"standing receiver", kRight, kStanding, -1, -1},
    };
    for (const auto& c : cases) {
        sounds("");
        like(static_cast<std::uint32_t>(c.from), static_cast<std::uint32_t>(c.to));
        const auto flying = flights(Room::kLikePicture);
        if (c.toView < 0) {
            EXPECT_TRUE(flying.empty()) << c.name;
            EXPECT_EQ(sounds(Room::kLikeSound), 0) << c.name;
            continue;
        }
        ASSERT_EQ(flying.size(), 1u) << c.name;
        EXPECT_EQ(sounds(Room::kLikeSound), 1) << c.name;
        EXPECT_EQ(flying[0]->getScale(), Room::kLikeScale) << c.name;
        EXPECT_EQ(flying[0]->getPosition(), face(view(c.fromView))) << c.name;
        // The sprite has arrived but is still in its rest, so the pointer is valid here; it is
        // gone after the rest and the fade.
        host.advance(Room::kFlightSeconds + 2 * kFrame);
        EXPECT_EQ(flying[0]->getPosition(), face(view(c.toView))) << c.name;
        host.advance(Room::kFlightRestSeconds + Room::kFlightFadeSeconds);
        EXPECT_TRUE(flights(Room::kLikePicture).empty()) << c.name;
    }
}

TEST_F(RoomTest, GiftsFlyOnlyWhenGivenAndEndOnTheirTargets) {
    enter();
    fillTable();
    const struct {
        const char* name;
        std::uint16_t code;
        std::int32_t from;
        // Without a value the gift goes to the whole table. From a seated sender it flies to the
        // views in use, the sender's own included: 0, 1 and 2, but not to the standing player.
        // From a standing sender to the table nothing flies, although one to a single seated
        // player starts at the receiver.
        std::optional<std::int32_t> to;
        int fromView;
        std::vector<int> toViews;
    } cases[] = {
        {"not given", 25, kRight, kAcross, -1, {}},
        {"seated to seated", common::code::kGiftHandedOver, kRight, kAcross, 1, {2}},
        {"standing sender", common::code::kGiftHandedOver, kStanding, kRight, 1, {1}},
        {"standing receiver", common::code::kGiftHandedOver, kRight, kStanding, -1, {}},
        {"the table from a standing sender", common::code::kGiftHandedOver, kStanding, std::nullopt, -1, {}},
        {"the table from a seated sender", common::code::kGiftHandedOver, kAcross, std::nullopt, 2, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        // Ends gifts left by the case before, so that the check of the views below sees this
        // case's gifts alone.
        for (PlayerView* seat : room->getSeatViews())
            seat->callbackGiftEnd();
        sounds("");
        gift(c.code, static_cast<std::uint32_t>(c.from), c.to ? std::optional<std::uint32_t>(*c.to) : std::nullopt);
        const auto flying = flights(Room::kGiftPicture);
        ASSERT_EQ(flying.size(), c.toViews.size()) << c.name;
        // One sound per message, not per sprite: the gift to the table sends three sprites but
        // plays it once.
        EXPECT_EQ(sounds(Room::kGiftSound), c.toViews.empty() ? 0 : 1) << c.name;
        for (engine::Node* sprite : flying)
            EXPECT_EQ(sprite->getPosition(), face(view(c.fromView))) << c.name;
        host.advance(Room::kFlightSeconds + 2 * kFrame);
        for (std::size_t i = 0; i < flying.size(); ++i)
            EXPECT_EQ(flying[i]->getPosition(), face(view(c.toViews[i]))) << c.name;
        host.advance(Room::kFlightRestSeconds + Room::kFlightFadeSeconds);
        EXPECT_TRUE(flights(Room::kGiftPicture).empty()) << c.name;
        // Goes through all five views, so a gift that ends on a wrong seat is noticed as well.
        for (int index = 0; index < kSeats; ++index) {
            const bool target = std::find(c.toViews.begin(), c.toViews.end(), index) != c.toViews.end();
            EXPECT_EQ(view(index)->getChildByTag(PlayerView::kGiftTag) != nullptr, target)
                << c.name << " view " << index;
        }
    }
}

TEST_F(RoomTest, AttributeUpdatesChangeExperienceLevelAndChipsOfSeatedPlayersOnly) {
    enter();
    fillTable();
    attr(kRight, e_attr::exps, 60);
    PlayerInfo info;
    Room::getPlayerInfoByUID(kRight, info);
    EXPECT_EQ(info.exp, 60);
    EXPECT_FLOAT_EQ(percent(view(1), "Others/ExpBar"), expPercent(3, 60));

    // The level arrives alone and the experience of 10 is kept, so the bar is worked out anew from
    // level 5 and 10. On the own seat this also starts the level-up effect.
    attr(kOwnUid, e_attr::level, 5);
    Room::getPlayerInfoByUID(kOwnUid, info);
    EXPECT_EQ(info.lv, 5);
    EXPECT_FLOAT_EQ(percent(view(0), "Self/ExpBar"), expPercent(5, 10));
    ASSERT_TRUE(view(0)->getChildByTag(PlayerView::kLevelUpTag));
    EXPECT_TRUE(view(0)->getChildByTag(PlayerView::kLevelUpTag)->isVisible());

    attr(kRight, chip, 5000000000LL);
    Room::getPlayerInfoByUID(kRight, info);
    EXPECT_EQ(info.chips, 5000000000LL);
    EXPECT_EQ(text(view(1), "Others/LabelChips"), Utility::forShort(5000000000LL));

    // None of these attributes may touch experience, level or chips. The chip update for the
    // standing player is dropped too, as that player has no view, and the 2500 from the join
    // remain.
    for (e_attr other : {e_attr::gold, e_attr::like, e_attr::viplevels, e_attr::vipexps})
        attr(kRight, other, 7);
    attr(kStanding, chip, 1);
    PlayerInfo after;
    Room::getPlayerInfoByUID(kRight, after);
    EXPECT_EQ((std::vector<std::int64_t>{after.exp, after.lv, after.chips}),
              (std::vector<std::int64_t>{60, 3, 5000000000LL}));
    EXPECT_EQ(text(view(1), "Others/LabelChips"), Utility::forShort(5000000000LL));
    Room::getPlayerInfoByUID(kStanding, after);
    EXPECT_EQ(after.chips, 2500);
}

TEST_F(RoomTest, TheLobbyButtonLeavesOnlyWhenTheServerAnswers) {
    enter();
    fillTable();
    // Drops what was sent while entering, so that the checks below see the packets of the button
    // alone.
    sent();
    tap("BtnLobby");
    EXPECT_EQ(messageBox(), Strings::instance().val("room_leave_confirm"));
    tap("Message/BtnCancel");
    host.frame();
    EXPECT_TRUE(sent().empty());

    tap("BtnLobby");
    tap("Message/BtnOK");
    host.frame();
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    // The request is a bare head: its length is 0, so it has no body.
    EXPECT_EQ(
        (std::vector<int>{requests[0].head.id1, requests[0].head.id2, requests[0].head.code, requests[0].head.length}),
        (std::vector<int>{ID1_CG_ROOM, ID2_C2G_LEAVE_ROOM_REQ, 0, 0}));
    // Sending the request changes nothing yet: the own player and the three who joined are still
    // in the table, and the views stand.
    EXPECT_EQ(Room::playerCount(), 4u);
    EXPECT_EQ(me->seatId, kOwnSeat);
    EXPECT_EQ(room->getSeatViews().size(), static_cast<std::size_t>(kSeats));

    // The server's answer is what clears the table, the views and the place in the model. The seat
    // becomes -1 because 0 is a valid seat number.
    receive(ID1_CG_ROOM, ID2_G2C_LEAVE_ROOM_RES, 0, nullptr);
    EXPECT_EQ(Room::playerCount(), 0u);
    EXPECT_EQ((std::vector<std::int32_t>{me->game, me->roomSubType, me->roomLevel, me->roomId, me->seatId}),
              (std::vector<std::int32_t>{0, 0, 0, 0, -1}));
    EXPECT_TRUE(room->getSeatViews().empty());
    // The change of scene takes effect on the next frame, so the running scene is read after it.
    host.frame();
    EXPECT_TRUE(dynamic_cast<SceneSwitch*>(host.scene()));
    EXPECT_EQ(SceneSwitch::scene, e_scene_lobby);
}

TEST_F(RoomTest, TheHelpAndChatButtonsOpenTheirWindows) {
    // The windows have different types; the cast to engine::Node* lets lambdas without captures
    // share one function pointer type.
    const struct {
        const char* button;
        engine::Node* (*window)();
    } cases[] = {
        {"BtnHelp", [] { return static_cast<engine::Node*>(GameRuleWindow::instance()); }},
        {"BtnChat", [] { return static_cast<engine::Node*>(RoomChatWindow::instance()); }},
    };
    // Each row enters a new room, so its button is tapped in a room where no other window was
    // opened.
    for (const auto& c : cases) {
        enter();
        tap(c.button);
        host.advance(0.5);
        ASSERT_TRUE(c.window()) << c.button;
        EXPECT_TRUE(c.window()->isVisible()) << c.button;
    }
}

} // namespace
} // namespace room_test
