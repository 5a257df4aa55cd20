/*
 * Answers leaderboard requests with one SQL query per board and stores the round results that
 * three of the boards are computed from. The boards are calculated at each request; no ranking is
 * kept between requests. query picks the statement with sqlFor, binds day, game and row limit, and
 * copies the rows into the reply in the order they arrive. recordResult writes the rows of the
 * results table, which paidToday also adds up for one player and game.
 */
#include "server/services/LeaderboardService.h"

#include "common/ResultCodes.h"
#include "server/core/Clock.h"
#include "server/data/Database.h"
#include "server/services/Request.h"
#include "server/services/Router.h"
#include "server/sessions/Client.h"

#include "PB/message.pb.h"

namespace server {

namespace {

constexpr int kLeaders = 10;

// Every query yields uid, sex, face, nickname and the board's value, best first. ?1 is the day
// (NULL: all time), ?2 the game (0: every game), ?3 the number of rows; a board may ignore the
// first two.
const char* sqlFor(e_leaderboard_board_type board) {
    switch (board) {
    // This board shows the present balance, so neither day nor game applies. Here as on the other
    // boards, equal values are ordered by uid, which keeps the order stable between requests.
    case chip_leaders:
        return "SELECT uid, sex, face, nickname, chips FROM players WHERE disabled = 0 ORDER BY chips DESC, uid "
               "LIMIT ?3";
    // The join starts from the likes, so a player without any in the chosen period has no row,
    // rather than a row with 0.
    case ratings_received:
        return "SELECT p.uid, p.sex, p.face, p.nickname, COUNT(*) AS v FROM likes l JOIN players p ON p.uid = "
               "l.to_uid WHERE p.disabled = 0 AND (?1 IS NULL OR l.day = ?1) GROUP BY l.to_uid "
               "ORDER BY v DESC, p.uid LIMIT ?3";
    case gifts_received:
        return "SELECT p.uid, p.sex, p.face, p.nickname, COUNT(*) AS v FROM gifts g JOIN players p ON p.uid = "
               "g.to_uid WHERE p.disabled = 0 AND (?1 IS NULL OR g.day = ?1) GROUP BY g.to_uid "
               "ORDER BY v DESC, p.uid LIMIT ?3";
    case gifts_given:
        return "SELECT p.uid, p.sex, p.face, p.nickname, COUNT(*) AS v FROM gifts g JOIN players p ON p.uid = "
               "g.from_uid WHERE p.disabled = 0 AND (?1 IS NULL OR g.day = ?1) GROUP BY g.from_uid "
               "ORDER BY v DESC, p.uid LIMIT ?3";
    // Wins and losses are added up: nets of +300 and -100 give 200, while +50 and -80 give -30,
    // and HAVING drops that player from the board.
    case biggest_winners:
        return "SELECT p.uid, p.sex, p.face, p.nickname, SUM(r.net) AS v FROM results r JOIN players p ON p.uid = "
               "r.uid WHERE p.disabled = 0 AND (?1 IS NULL OR r.day = ?1) AND (?2 = 0 OR r.game = ?2) "
               "GROUP BY r.uid HAVING v > 0 ORDER BY v DESC, p.uid LIMIT ?3";
    // Only the best round counts: nets of +300 and -100 give 300 here, against 200 on the board
    // above.
    case biggest_single_win:
        return "SELECT p.uid, p.sex, p.face, p.nickname, MAX(r.net) AS v FROM results r JOIN players p ON p.uid = "
               "r.uid WHERE p.disabled = 0 AND (?1 IS NULL OR r.day = ?1) AND (?2 = 0 OR r.game = ?2) "
               "GROUP BY r.uid HAVING v > 0 ORDER BY v DESC, p.uid LIMIT ?3";
    // Lost rounds count too, so there is no HAVING here.
    case hands_played:
        return "SELECT p.uid, p.sex, p.face, p.nickname, COUNT(*) AS v FROM results r JOIN players p ON p.uid = "
               "r.uid WHERE p.disabled = 0 AND (?1 IS NULL OR r.day = ?1) AND (?2 = 0 OR r.game = ?2) "
               "GROUP BY r.uid ORDER BY v DESC, p.uid LIMIT ?3";
    }
    return nullptr;
}

// Must name the same boards whose SQL uses ?2, since query reads from it both whether the game
// matters and whether today is the default.
bool isGameBoard(e_leaderboard_board_type board) {
    return board == biggest_winners || board == biggest_single_win || board == hands_played;
}

} // namespace

LeaderboardService::LeaderboardService(Router& router, Database& database, const Clock& clock)
    : _database(database), _clock(clock) {
    router.on(MessageId{ID1_CW, ID2_C2W_LEADERBOARD_REQ}, [this](Client& c, const Packet& p) { query(c, p); });
}

bool LeaderboardService::recordResult(std::int32_t uid, std::int32_t game, std::int64_t bet, std::int64_t net) {
    // The clock is read once, so the time and the day stored in a row agree even at midnight.
    const std::int64_t now = _clock.now();
    auto insert =
        _database.prepare("INSERT INTO results (uid, game, bet, net, at, day) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    return insert.bind(1, uid).bind(2, game).bind(3, bet).bind(4, net).bind(5, now).bind(6, _clock.dayOf(now)).run();
}

// A round's payout is bet + net: a stake of 100 with a net of 150 paid 250, and a lost stake of
// 100 paid 100 - 100 = 0. COALESCE turns the NULL sum of a player without rounds into 0.
std::int64_t LeaderboardService::paidToday(std::int32_t uid, std::int32_t game) {
    auto sum =
        _database.prepare("SELECT COALESCE(SUM(bet + net), 0) FROM results WHERE day = ?1 AND game = ?2 AND uid = ?3");
    return sum.bind(1, _clock.today()).bind(2, game).bind(3, uid).next() ? sum.integer(0) : 0;
}

// The game boards count today unless yesterday is asked for; the others count all time unless
// a day is asked for.
void LeaderboardService::query(Client& client, const Packet& packet) {
    msg_c2w_leaderboard_req request;
    if (!Request::parse(client, packet, request))
        return;
    const e_leaderboard_board_type board = request.board();
    const std::int32_t game = isGameBoard(board) ? request.game() : 0;
    auto rows = _database.prepare(sqlFor(board));
    // If today is day 100, asking for yesterday binds 99 and other requests with a day bind 100.
    // has_time is tested as well, so the default value of an unset field is not taken for a wish
    // for yesterday.
    if (request.has_time() || isGameBoard(board))
        rows.bind(1, _clock.today() - (request.time() == yesterday && request.has_time() ? 1 : 0));
    else
        rows.bindNull(1);
    // Each statement contains ?3, and numbered placeholders reserve the lower numbers, so ?1 and
    // ?2 can be bound even on boards that ignore them.
    rows.bind(2, game).bind(3, kLeaders);
    msg_w2c_leaderboard_rsp reply;
    // The column numbers follow the SELECT order shared by the queries, so a new board must keep
    // it. Without rows the client still gets a reply, with an empty list.
    while (rows.next()) {
        msg_leader_data* leader = reply.add_leaders();
        leader->set_uid(static_cast<std::int32_t>(rows.integer(0)));
        leader->set_sex(static_cast<std::int32_t>(rows.integer(1)));
        leader->set_face(static_cast<std::int32_t>(rows.integer(2)));
        leader->set_nickname(rows.text(3));
        leader->set_value(rows.integer(4));
    }
    client.send(MessageId{ID1_CW, ID2_W2C_LEADERBOARD_RSP}, common::code::kNone, &reply);
}

} // namespace server
