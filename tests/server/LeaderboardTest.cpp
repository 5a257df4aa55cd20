/*
 * Checks that gifts and likes between players show up on the leaderboards. board() turns one
 * leaderboard reply into pairs of uid and value, so a test compares a whole ranking at once, rows
 * and order together.
 */
#include "ServerTest.h"

namespace {

class LeaderboardTest : public ServerTest {
protected:
    std::vector<std::pair<std::int32_t, std::int64_t>> board(Player& player, e_leaderboard_board_type type,
                                                             int game = 0, int time = -1) {
        msg_c2w_leaderboard_req request;
        request.set_board(type);
        // A game of 0 or a time of -1 leaves the field out of the request; a time of 0 is still
        // sent as an enum value.
        if (game != 0)
            request.set_game(game);
        if (time >= 0)
            request.set_time(static_cast<e_leaderboard_time_type>(time));
        const auto reply = ask(player, 15, 1, 0, &request, 2).as<msg_w2c_leaderboard_rsp>();
        std::vector<std::pair<std::int32_t, std::int64_t>> rows;
        for (const auto& leader : reply.leaders())
            rows.emplace_back(leader.uid(), leader.value());
        return rows;
    }
};

TEST_F(LeaderboardTest, BoardsRankWhatWasRecorded) {
    startServer();
    Player ann = join("device-ann");
    Player bob = join("device-bob");
    Player cid = join("device-cid");
    ASSERT_EQ(giveGift(ann, 1, bob.uid).code, 24); // 1000 chips
    ASSERT_EQ(giveGift(ann, 2, cid.uid).code, 24); // 2000 chips
    ASSERT_EQ(giveGift(cid, 1, bob.uid).code, 24);
    msg_c2g_like like;
    like.set_uid(bob.uid);
    ASSERT_EQ(ask(cid, 4, 7, 0, &like, 8).code, 33);

    using Rows = std::vector<std::pair<std::int32_t, std::int64_t>>;
    // Everyone starts with 20000 chips: Ann pays 1000 + 2000 and Cid pays 1000. Bob stays at
    // 20000, so a gift adds no chips to its receiver.
    EXPECT_EQ(board(ann, chip_leaders), (Rows{{bob.uid, 20000}, {cid.uid, 19000}, {ann.uid, 17000}}));
    EXPECT_EQ(board(ann, gifts_given), (Rows{{ann.uid, 2}, {cid.uid, 1}}));
    // Gifts are counted, not valued: by chips Bob and Cid would tie at 2000.
    EXPECT_EQ(board(ann, gifts_received), (Rows{{bob.uid, 2}, {cid.uid, 1}}));
    EXPECT_EQ(board(ann, ratings_received), (Rows{{bob.uid, 1}}));
    EXPECT_EQ(board(ann, ratings_received, 0, today), (Rows{{bob.uid, 1}}));
    EXPECT_TRUE(board(ann, ratings_received, 0, yesterday).empty());
    EXPECT_TRUE(board(ann, biggest_winners, 1, today).empty()) << "no game has recorded a round";
}

} // namespace
