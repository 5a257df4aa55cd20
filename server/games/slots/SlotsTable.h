#pragma once

#include "data/Jackpots.h"
#include "games/slots/SecureReelStopSource.h"
#include "games/slots/SlotsSpin.h"
#include "net/Protocol.h"
#include "rooms/GameTable.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace server {

class TableContext;

// The slots table: every seated player spins a machine of their own. A spin is checked first
// (lines, a bet per line of the level, the balance), drawn, and booked with its stake, its
// lines' pay, the jackpot and the player's progress in one transaction; only then does the
// room hear the result. A spin is never in flight across that transaction, so a server killed
// at any moment leaves every acknowledged stake settled and every other one untaken.
class SlotsTable : public GameTable {
public:
    static constexpr std::int32_t kGame = 4;
    // The result code of a refused spin.
    static constexpr std::uint16_t kSpinRefused = 62;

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
    bool recordProgress(std::int32_t uid, std::int64_t payout);
    std::int64_t experienceFor(std::int64_t stake) const;
    std::int64_t currentJackpot();
    void announceResult(std::int32_t uid, const Settlement& settlement);
    void announceJackpot();

    TableContext& _context;
    SecureReelStopSource _stops;
    Jackpots _jackpots;
};

} // namespace server
