#pragma once

#include "server/games/DeckSource.h"
#include "server/games/baccarat/BaccaratCoup.h"
#include "server/games/baccarat/BaccaratShoe.h"
#include "server/games/baccarat/BaccaratStakes.h"
#include "server/rooms/GameRecord.h"
#include "server/rooms/GameTable.h"
#include "server/rooms/RoundResult.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class msg_betinfo;
class msg_c2g_baccarat_change_bet;

namespace server {

class TableContext;
class TableTimer;
struct TableServices;

// The punto banco table: a round opens with the betting (60 s, or until every seated player is
// ready), then the coup is dealt from the six-deck shoe, settled for every player in one
// transaction and shown, and the next round begins once everyone has seen the show. A new shoe
// turns its first card and burns its count before its first round, and gives the cut that time.
//
// A stake is taken from the balance and written down in the same transaction when the bet is
// accepted; until its round is settled it lives in BaccaratStakes, so a stop or a kill in the
// middle of a round gives it back when the server starts again. A player who leaves while the
// betting lasts gets the stakes back at once. Refused requests are answered with their refusal
// code and change nothing; the table returns false only for messages it does not know.
class BaccaratTable : public GameTable {
public:
    static constexpr double kBettingSeconds = 60;
    // The cut, the first card and the burn of a new shoe take this long on the players' tables.
    static constexpr double kCutSeconds = 20;
    // At most this long for every player to see the coup dealt and paid.
    static constexpr double kShowSeconds = 25;
    static constexpr std::size_t kRoadLength = 60;

    // The maker of the game record; `atStart` runs a job once the server is up, before any table
    // takes a bet: the stakes a stopped server left behind go back to their players then.
    static GameRecord::TableMaker maker(TableServices& services, DeckSource& decks,
                                        const std::function<void(std::function<void()>)>& atStart);

    BaccaratTable(TableContext& context, DeckSource& decks);
    ~BaccaratTable() override;

    void onSeated(std::int32_t uid, std::int32_t seat) override;
    void onRoomEntered(std::int32_t uid) override;
    void onLeft(std::int32_t uid, std::int32_t seat) override;
    bool handle(std::int32_t uid, const Packet& packet) override;

private:
    using Area = BaccaratCoup::Area;
    enum class Phase { Idle, Betting, Showing };

    struct Player {
        std::map<Area, std::int64_t> stakes;
        bool ready = false;
        std::int64_t total() const;
    };

    void beginRound();
    void openBetting(double seconds);
    void closeBetting();
    void skipRound();
    void dealCoup();
    bool settle(const BaccaratCoup& coup, std::map<std::int32_t, std::int64_t>& payouts);
    void announceResult(const BaccaratCoup& coup, const std::map<std::int32_t, std::int64_t>& payouts);
    void endShow(std::int32_t uid);
    void newShoe();

    void bet(std::int32_t uid, const Packet& packet);
    void undo(std::int32_t uid, const Packet& packet);
    void change(std::int32_t uid, const Packet& packet);
    void ready(std::int32_t uid);
    // Null unless the player may still bet this round.
    Player* bettor(std::int32_t uid);
    void refuseBet(std::int32_t uid, const msg_betinfo& asked, std::uint16_t code, const char* reason);
    void refuseUndo(std::int32_t uid, std::uint32_t area, const char* reason);
    void refuseChange(std::int32_t uid, const msg_c2g_baccarat_change_bet& asked, const char* reason);
    bool refundStakes(std::int32_t uid);
    bool allReady() const;

    std::uint32_t seatOf(std::int32_t uid) const;
    std::uint32_t secondsLeft() const;
    static bool isArea(std::uint32_t area);
    std::int64_t experienceFor(std::int64_t bet) const;
    static std::vector<RoundResult::Progress> progressOf(std::int64_t bet, std::int64_t payout);

    TableContext& _context;
    DeckSource& _decks;
    BaccaratStakes _stakes;
    std::unique_ptr<TableTimer> _timer;
    std::optional<BaccaratShoe> _shoe;
    std::optional<unsigned char> _firstCard;
    Phase _phase = Phase::Idle;
    std::int64_t _deadline = 0;
    std::map<std::int32_t, Player> _players;
    // Who has still to see the coup shown.
    std::set<std::int32_t> _watching;
    // The winners of the past coups, the newest first.
    std::deque<Area> _road;
};

} // namespace server
