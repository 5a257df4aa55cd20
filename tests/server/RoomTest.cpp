/*
 * Checks seating, entry refusals and room chat from the client's side, against a server started
 * afresh for each test. Messages go by number pairs: in group 7, 1 says the room scene is ready, 2
 * and 3 announce a player coming and going, 4 sends a chat line and 5 relays it, 6 asks to leave
 * and 7 answers. Entering answers 20 with a seat, 21 when the player or kind of room does not
 * qualify, 22 for a full room and 23 for a room id that does not fit. Notices arrive in their own
 * time, so tests wait for them, or for a spell of silence.
 */
#include "ServerTest.h"

namespace {

constexpr int kBaccarat = 3;

class RoomTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        startServer();
    }

    // Room id 0 leaves the choice of room to the server. On a refusal the failure is recorded and
    // an empty message returned, so the test carries on with zeros.
    msg_c2g_enter_room_rsp seat(Player& player, int game, int level, int roomId = 0) {
        const ServerPacket reply = enterRoom(player, game, level, roomId);
        EXPECT_EQ(reply.code, 20);
        return reply.code == 20 ? reply.as<msg_c2g_enter_room_rsp>() : msg_c2g_enter_room_rsp{};
    }

    void chat(Player& player, const std::string& line) {
        msg_c2g_room_chat request;
        request.set_msg(line);
        player.gate->send(7, 4, 0, &request);
    }
};

TEST_F(RoomTest, PlayersAreSeatedFromZeroAndSeeEachOtherComeAndGo) {
    Player ann = join("device-ann");
    Player bob = join("device-bob");
    Player cid = join("device-cid");

    const msg_c2g_enter_room_rsp annSeat = seat(ann, kBaccarat, 1);
    EXPECT_EQ(annSeat.seatid(), 0);
    EXPECT_EQ(annSeat.game(), kBaccarat);
    EXPECT_EQ(annSeat.roomlv(), 1);
    ann.gate->send(7, 1, 0);

    const msg_c2g_enter_room_rsp bobSeat = seat(bob, kBaccarat, 1);
    EXPECT_EQ(bobSeat.roomid(), annSeat.roomid()) << "a room with a free seat is filled first";
    EXPECT_EQ(bobSeat.seatid(), 1);
    // Bob's entry alone triggers this notice; he has not yet reported his scene ready.
    const auto joined = ann.gate->waitFor(7, 2);
    ASSERT_TRUE(joined);
    const auto notice = joined->as<msg_g2c_room_player_join>();
    EXPECT_EQ(notice.uid(), bob.uid);
    EXPECT_EQ(notice.seat(), 1);
    EXPECT_EQ(notice.chips(), 20000);
    EXPECT_EQ(notice.nickname(), "Guest" + std::to_string(bob.uid));

    bob.gate->send(7, 1, 0);
    const auto present = bob.gate->waitFor(7, 2);
    ASSERT_TRUE(present) << "the room scene learns who sits there already";
    EXPECT_EQ(present->as<msg_g2c_room_player_join>().uid(), ann.uid);
    EXPECT_EQ(present->as<msg_g2c_room_player_join>().seat(), 0);
    EXPECT_TRUE(bob.gate->nothingFor(7, 2)) << "nobody is told about themselves";

    // Cid sits in no room, so this shows that a player's room is visible from outside it.
    EXPECT_EQ(userInfo(cid, bob.uid).roominfo().roomid(), annSeat.roomid());
    EXPECT_EQ(ask(bob, 7, 6, 0, nullptr, 7).code, 0);
    const auto left = ann.gate->waitFor(7, 3);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->as<msg_g2c_player_leave_room>().uid(), bob.uid);
    EXPECT_EQ(left->as<msg_g2c_player_leave_room>().seat(), 1);
    EXPECT_FALSE(userInfo(cid, bob.uid).has_roominfo());

    EXPECT_EQ(seat(cid, kBaccarat, 1).seatid(), 1) << "the lowest free seat";
    // Drops the connection without a leave request; the server has to notice and free the seat
    // itself.
    ann.gate.reset();
    const auto gone = cid.gate->waitFor(7, 3);
    ASSERT_TRUE(gone) << "a lost connection leaves the room";
    EXPECT_EQ(gone->as<msg_g2c_player_leave_room>().uid(), ann.uid);
}

TEST_F(RoomTest, EntryIsRefusedForUnknownRoomsTooFewChipsAndFullRooms) {
    Player ann = join("device-ann");
    EXPECT_EQ(enterRoom(ann, 2, 5).code, 21) << "video poker has four levels";
    EXPECT_EQ(enterRoom(ann, 9, 1).code, 21);
    EXPECT_EQ(enterRoom(ann, 1, 6).code, 21) << "50,000,000 chips needed";
    EXPECT_EQ(enterRoom(ann, 5, 3).code, 21) << "Texas Hold'em asks for its largest bet, 50,000";
    EXPECT_EQ(enterRoom(ann, kBaccarat, 1, 777).code, 23);

    const int room = seat(ann, kBaccarat, 1).roomid();
    EXPECT_EQ(enterRoom(ann, kBaccarat, 1).code, 21) << "already seated";

    // Holds the four players so that their connections stay open; a closed one would give its seat
    // back and the room would not be full.
    std::vector<Player> others;
    for (int i = 0; i < 4; ++i) {
        others.push_back(join("device-" + std::to_string(i)));
        EXPECT_EQ(seat(others.back(), kBaccarat, 1, room).seatid(), i + 1);
    }
    Player late = join("device-late");
    // The room is full by now, yet the answer is 23 and not 22: the wrong game is reported ahead
    // of the missing seat.
    EXPECT_EQ(enterRoom(late, 4, 1, room).code, 23) << "that room plays another game";
    EXPECT_EQ(enterRoom(late, kBaccarat, 1, room).code, 22);
    EXPECT_NE(seat(late, kBaccarat, 1).roomid(), room) << "without a room id a new room opens";
}

TEST_F(RoomTest, ChatIsRelayedToTheRoomWithinFiftyBytes) {
    Player ann = join("device-ann");
    Player bob = join("device-bob");
    Player cid = join("device-cid");
    const int room = seat(ann, kBaccarat, 1).roomid();
    seat(bob, kBaccarat, 1, room);

    chat(ann, "hello");
    for (Player* player : {&ann, &bob}) {
        const auto line = player->gate->waitFor(7, 5);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->as<msg_g2c_room_chat>().uid(), ann.uid);
        EXPECT_EQ(line->as<msg_g2c_room_chat>().msg(), "hello");
        EXPECT_EQ(line->as<msg_g2c_room_chat>().nickname(), "Guest" + std::to_string(ann.uid));
    }

    std::string sixteenWide;
    for (int i = 0; i < 16; ++i)
        sixteenWide += "\xE4\xBD\xA0"; // 48 bytes
    // The limit counts bytes, not characters: sixteen three-byte characters make 48 and pass, a
    // seventeenth makes 51 and fails. A character cut after two of its three bytes and an empty
    // line are refused as well.
    const struct {
        std::string line;
        bool relayed;
    } cases[] = {
        {std::string(50, 'x'), true},          {std::string(51, 'x'), false}, {sixteenWide, true},
        {sixteenWide + "\xE4\xBD\xA0", false}, {"\xE4\xBD", false},           {"", false},
    };
    for (const auto& c : cases) {
        chat(bob, c.line);
        // A relayed line gets three seconds to arrive; where silence is expected, 300 ms keeps the
        // test short.
        const auto line = ann.gate->waitFor(7, 5, std::chrono::milliseconds(c.relayed ? 3000 : 300));
        EXPECT_EQ(line.has_value(), c.relayed) << c.line.size() << " bytes";
        // Bob hears his own relayed lines too, so they are cleared between cases.
        bob.gate->clear();
    }

    chat(cid, "outside");
    EXPECT_TRUE(ann.gate->nothingFor(7, 5));
}

} // namespace
