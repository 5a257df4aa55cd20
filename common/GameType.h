#pragma once

#include <cstdint>

// The game of a room; the same numbers as the game numbers of the configuration and of the
// room table, and the numbers GameGroups pairs with their message groups.
enum e_game_type : std::int32_t {
    e_game_type_roulette = 1,
    e_game_type_videopoker = 2,
    e_game_type_baccarat = 3,
    e_game_type_slots = 4,
    e_game_type_texasholdem = 5,
};
