#pragma once

#include "common/GameType.h"
#include "server/games/roulette/RouletteRound.h"
#include "server/games/roulette/RouletteStakes.h"
#include "server/net/MessageId.h"
#include "server/rooms/GameTable.h"
#include "server/rooms/RoundResult.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class msg_g2c_roulette_roll;

namespace google::protobuf {
class MessageLite;
}

namespace server {

class TableContext;
class TableTimer;

// The roulette table: rounds of betting that close after 60 s, or as soon as every seated player
// is ready; then one spin of the wheel settles every bet at once and the room watches it before
// the next round opens. A bet, a move and a take-back are checked first, written in one
// transaction with the chips they take or return, and answered only once that has committed;
// refusals go to the asking player alone and change nothing.
class RouletteTable : public GameTable {
public:
    static constexpr std::int32_t kGame = e_game_type_roulette;
    static constexpr double kBettingSeconds = 60;
    // The longest the room watches a spin: the wheel's 12 s, then 2 s for each of five seats
    // paid and 1 s before them; the round starts earlier once every player has seen it.
    static constexpr double kShowSeconds = 25;
    static constexpr std::size_t kHistory = 20;

    explicit RouletteTable(TableContext& context);
    ~RouletteTable() override;

    void onSeated(std::int32_t, std::int32_t) override {}
    void onRoomEntered(std::int32_t uid) override;
    // A player who leaves while the betting is open takes the stakes back.
    void onLeft(std::int32_t uid, std::int32_t seat) override;
    bool handle(std::int32_t uid, const Packet& packet) override;

private:
    enum class State { Waiting, Betting, Showing };
    // What one player staked and got back in a round.
    struct Account {
        std::int32_t seat = 0;
        std::int64_t staked = 0;
        std::int64_t paid = 0;
        bool straightWon = false;
    };

    void startRound();
    void closeBetting();
    std::map<std::int32_t, Account> accountsOf(const std::vector<RouletteRound::Win>& wins) const;
    // False when the round did not commit.
    bool settle(const std::map<std::int32_t, Account>& accounts);
    RoundResult::Player resultOf(std::int32_t uid, const Account& account) const;
    void announceWinners(msg_g2c_roulette_roll& spin, const std::vector<RouletteRound::Win>& wins,
                         const std::map<std::int32_t, Account>& accounts);
    void endShowing();
    void sendTableInfo(std::int32_t uid);

    void bet(std::int32_t uid, const Packet& packet);
    void move(std::int32_t uid, const Packet& packet);
    void takeBack(std::int32_t uid, const Packet& packet);
    void ready(std::int32_t uid);
    void resultShown(std::int32_t uid);
    // The refusals; each answers the request with its own refusal code.
    void refuse(std::int32_t uid, MessageId reply, std::uint16_t code, const google::protobuf::MessageLite& body,
                const char* reason);

    std::optional<std::int32_t> seatOf(std::int32_t uid) const;
    bool allSeated(const std::set<std::int32_t>& players) const;
    // The seat a combination names, when it is the player's own.
    bool ownComb(std::int32_t uid, std::int64_t comb) const;
    RouletteRound freshRound() const;

    TableContext& _context;
    RouletteStakes _stakes;
    std::unique_ptr<TableTimer> _timer;
    State _state = State::Waiting;
    RouletteRound _round;
    std::int64_t _closesAt = 0;
    std::set<std::int32_t> _ready;
    std::set<std::int32_t> _shown;
    std::deque<int> _history;
    int _lastNumber = 0;
};

} // namespace server
