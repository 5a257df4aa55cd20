#pragma once

#include "common/GameType.h"
#include "server/data/Jackpots.h"
#include "server/games/slots/SecureReelStopSource.h"
#include "server/games/slots/SlotsSpin.h"
#include "server/net/MessageId.h"
#include "server/rooms/GameTable.h"
#include "server/rooms/RoundResult.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace server {

class TableContext;

// The slots table: every seated player spins a machine of their own. A spin is checked first
// (lines, a bet per line of the level, the balance), drawn, and booked with its stake, its
// lines' pay, the jackpot and the player's progress in one round settlement; only then does the
// room hear the result. A spin is never in flight across that transaction, so a server killed
// at any moment leaves every acknowledged stake settled and every other one untaken.
class SlotsTable : public GameTable {
public:
    static constexpr std::int32_t kGame = e_game_type_slots;

    explicit SlotsTable(TableContext& context);

    void onSeated(std::int32_t, std::int32_t) override {}
    void onRoomEntered(std::int32_t uid) override;
    void onLeft(std::int32_t, std::int32_t) override {}
    bool handle(std::int32_t uid, const Packet& packet) override;

private:
    struct Settlement {
        SlotsSpin spin;
        std::int64_t payout = 0;
        bool jackpotWon = false;
    };

    void spin(std::int32_t uid, const Packet& packet);
    void refuse(std::int32_t uid, const Packet& packet, const char* reason);
    std::optional<Settlement> settle(std::int32_t uid, std::uint32_t lines, std::int64_t betPerLine);
    static std::vector<RoundResult::Progress> progressOf(std::int64_t payout);
    std::int64_t experienceFor(std::int64_t stake) const;
    std::int64_t currentJackpot();
    void announceResult(std::int32_t uid, const Settlement& settlement);
    void announceJackpot();

    TableContext& _context;
    SecureReelStopSource _stops;
    Jackpots _jackpots;
};

} // namespace server
