#pragma once

#include "common/GameType.h"
#include "common/MessageIds.h"

#include <array>
#include <cstdint>

namespace common {

// What a player must hold to sit at a table: the table's smallest bet, or (Texas Hold'em) its
// largest, so that a whole hand can be played through.
enum class EntryStake { SmallestBet, LargestBet };

// One game: its number, the group (`id1`) of its own messages and what it takes to sit down.
struct GameGroup {
    e_game_type game;
    std::uint16_t group;
    EntryStake entry;
};

// The five games, the one table both programs read game numbers and groups from.
class GameGroups {
public:
    static constexpr std::array<GameGroup, 5> kAll = {{
        {e_game_type_roulette, ID1_CG_ROULETTE, EntryStake::SmallestBet},
        {e_game_type_videopoker, ID1_CG_VIDEOPOKER, EntryStake::SmallestBet},
        {e_game_type_baccarat, ID1_CG_BACCARAT, EntryStake::SmallestBet},
        {e_game_type_slots, ID1_CG_SLOTS, EntryStake::SmallestBet},
        {e_game_type_texasholdem, ID1_CG_TEXASHOLDEM, EntryStake::LargestBet},
    }};

    // Null for a number or group that is no game's.
    static const GameGroup* ofGame(std::int32_t game);
    static const GameGroup* ofGroup(std::uint16_t id1);
};

} // namespace common
