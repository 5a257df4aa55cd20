#pragma once

#include "LoggedInPlayerTest.h"

#include "common/GameType.h"
#include "core/Items.h"
#include "core/UserInfo.h"
#include "net/PreHandlers.h"
#include "room/Room.h"

#include "engine/testing/HeadlessHost.h"

#include <cstdint>

namespace test_support {

// A room scene test whose local player has entered a room and sits in seat 2. The rooms share
// one table of seated players; it is emptied before and after each test, as leaving a room would.
class SeatedPlayerTest : public LoggedInPlayerTest {
protected:
    static constexpr std::int32_t kOwnSeat = 2;
    static constexpr double kFrame = engine::HeadlessHost::kFrame;

    explicit SeatedPlayerTest(std::int32_t uid) : LoggedInPlayerTest(uid) {}
    ~SeatedPlayerTest() override { clearRoomPlayers(); }

    // For a test that enters the room again within one case.
    static void clearRoomPlayers() { RoomPlayers::clear(); }

    // "Me" with 100,000 chips in room `roomId` of `game` (subtype 1, level 1), an empty gift
    // catalogue and the pre-handlers installed. Called from the fixture's constructor once its
    // host exists; the fixture then changes what its tests need.
    static void seatInRoom(e_game_type game, std::int32_t roomId) {
        Items::instance().loadFromText("id\tname\tpicture\tnote\tchipPrice\tgoldPrice\tvalue6\tduration\n");
        PreHandlers::install();
        clearRoomPlayers();
        me->nickname = "Me";
        me->chips = 100000;
        me->game = game;
        me->roomSubType = 1;
        me->roomLevel = 1;
        me->roomId = roomId;
        me->seatId = kOwnSeat;
    }

private:
    struct RoomPlayers : Room {
        static void clear() { _player_infos.clear(); }
    };
};

} // namespace test_support
