#pragma once

#include "server/games/texasholdem/TexasHoldemBot.h"
#include "server/games/texasholdem/TexasHoldemHand.h"
#include "server/games/texasholdem/TexasHoldemStacks.h"

#include "server/games/DeckSource.h"
#include "server/rooms/GameRecord.h"
#include "server/rooms/GameTable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace boost::asio {
class io_context;
}

namespace server {

class TableContext;
struct TableServices;
class TableTimer;

// The Hold'em table: six seats, no-limit hands at the room level's blinds (the small blind is the
// room's smallest bet), a button that moves every hand. A player buys in for the room's largest
// bet on sitting down and takes the stack back on leaving; each hand rewrites the stacks of its
// players in one transaction with their experience, achievements and results. A player alone at
// a table soon has bots for company; they give way when players need the seats.
//
// A request out of turn or against the rules changes nothing: the player is told it is their turn
// again when it is, so the room offers its menu once more.
class TexasHoldemTable : public GameTable {
public:
    static constexpr int kSeats = 6;
    // Bots fill a table with players up to this many seats taken.
    static constexpr int kFilledSeats = 3;
    static constexpr double kBotArrivalSeconds = 3;
    static constexpr double kNextHandSeconds = 2;
    static constexpr double kTurnSeconds = 20;
    static constexpr double kStreetSeconds = 1;
    // The room shows a winner's headline for three seconds.
    static constexpr double kResultSeconds = 4;

    // The maker for the game list. Making it also returns, as the server starts, every stack a
    // stopped server left behind to its owner's balance.
    static GameRecord::TableMaker maker(DeckSource& decks, boost::asio::io_context& io, TableServices& services);

    TexasHoldemTable(TableContext& context, DeckSource& decks, std::uint32_t botSeed);
    ~TexasHoldemTable() override;

    void onSeated(std::int32_t uid, std::int32_t seat) override;
    void onRoomEntered(std::int32_t uid) override;
    // A player in a hand folds and takes back what they have not bet.
    void onLeft(std::int32_t uid, std::int32_t seat) override;
    bool handle(std::int32_t uid, const Packet& packet) override;

private:
    struct Sitter {
        std::int32_t uid = 0;
        std::int64_t chips = 0;
        bool bot = false;
    };

    std::int64_t smallBlind() const;
    std::int64_t bigBlind() const;
    std::int64_t buyIn() const;
    int playerCount() const;

    bool buyInPlayer(std::int32_t uid, std::int32_t seat);
    void fillWithBots();
    bool seatBot();
    void rebalanceBots();

    void startHandSoon();
    void startHand();
    std::vector<TexasHoldemHand::Entry> playableSeats();
    std::int32_t nextButton(const std::vector<TexasHoldemHand::Entry>& entries) const;
    void announceBegin();
    void promptActor();
    void onTurnTimeOut();
    void botActs(std::int32_t seat);
    void apply(const TexasHoldemHand::Action& action);
    void afterAction();
    void nextStreet();
    void finishHand();
    bool settle(const std::vector<TexasHoldemHand::Result>& results);
    void announceResult(const std::vector<TexasHoldemHand::Result>& results);
    void endResult();

    TableContext& _context;
    DeckSource& _decks;
    TexasHoldemStacks _stacks;
    std::mt19937 _random;
    // By seat.
    std::map<std::int32_t, Sitter> _sitters;
    // By the bot's uid.
    std::map<std::int32_t, TexasHoldemBot> _bots;
    std::optional<TexasHoldemHand> _hand;
    // What the players of the hand held when it began: their stacks stay at this until it settles.
    std::map<std::int32_t, std::int64_t> _startStacks;
    // What players who left during the current betting round had bet in it.
    std::vector<std::int64_t> _leftRoundBets;
    bool _showingResult = false;
    std::int32_t _button = -1;
    std::unique_ptr<TableTimer> _handTimer;
    std::unique_ptr<TableTimer> _turnTimer;
    std::unique_ptr<TableTimer> _botTimer;
};

} // namespace server
