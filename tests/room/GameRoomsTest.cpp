// The rooms whose tables come later: each is a full room base, so a player who enters one
// sees the seats and can chat and go back to the lobby.

#include "FakeGate.h"
#include "RoomTestSupport.h"

#include "games/baccarat/SceneBaccarat.h"
#include "games/roulette/SceneRoulette.h"
#include "games/slots/SceneSlots.h"
#include "games/texasholdem/SceneTexasHoldem.h"
#include "games/videopoker/SceneVideoPoker.h"

#include <functional>

namespace room_test {
namespace {

class GameRoomsTest : public ClientTest {
protected:
    GameRoomsTest() {
        me->seatId = 0;
        me->roomLevel = 1;
    }

    int roomEnteredRequests() { return static_cast<int>(gate.sent(ID1_CG_ROOM, ID2_C2G_ROOM_ENTERED).size()); }

    test_support::FakeGate gate{host};
};

TEST_F(GameRoomsTest, EveryRoomSeatsItsPlayersAndTellsTheServerOnceItShows) {
    struct Case {
        const char* scene;
        std::function<engine::RefPtr<Room>()> create;
        e_game_type game;
        std::size_t seats;
    };
    const Case cases[] = {
        {"roulette", [] { return engine::RefPtr<Room>(SceneRoulette::create()); }, e_game_type_roulette, 5},
        {"video poker", [] { return engine::RefPtr<Room>(SceneVideoPoker::create()); }, e_game_type_videopoker, 6},
        {"baccarat", [] { return engine::RefPtr<Room>(SceneBaccarat::create()); }, e_game_type_baccarat, 6},
        {"slots",
         [] {
             me->roomLevel = 1; // a slots room has bets only at the levels it has
             return engine::RefPtr<Room>(SceneSlots::create());
         },
         e_game_type_slots, 6},
        {"Texas Hold'em", [] { return engine::RefPtr<Room>(SceneTexasHoldem::create()); }, e_game_type_texasholdem, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        engine::RefPtr<Room> room = c.create();
        ASSERT_TRUE(room);
        host.run(room);
        EXPECT_EQ(room->gameType(), c.game);
        ASSERT_EQ(room->getSeatViews().size(), c.seats);
        EXPECT_TRUE(room->getSeatViews()[0]->isSelfShown());
        EXPECT_TRUE(host.find("BtnLobby") && host.find("BtnChat") && host.find("BtnHelp"));
        EXPECT_EQ(roomEnteredRequests(), 1);
        host.run(engine::Scene::create());
    }
}

} // namespace
} // namespace room_test
