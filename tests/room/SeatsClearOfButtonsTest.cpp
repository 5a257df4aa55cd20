// No seat of any room lies over a button: a seat view is drawn above the room's controls and
// the game's own buttons, so one that overlaps a button hides part of it and takes the
// touches meant for it.

#include "FakeGate.h"
#include "RoomTestSupport.h"

#include "games/baccarat/SceneBaccarat.h"
#include "games/roulette/SceneRoulette.h"
#include "games/slots/SceneSlots.h"
#include "games/texasholdem/SceneTexasHoldem.h"
#include "games/videopoker/SceneVideoPoker.h"

#include "engine/2d/MenuItemImage.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace room_test {
namespace {

struct Placed {
    std::string name;
    engine::Rect box;
};

// Shared edges are no overlap.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return std::min(a.getMaxX(), b.getMaxX()) > std::max(a.getMinX(), b.getMinX()) &&
           std::min(a.getMaxY(), b.getMaxY()) > std::max(a.getMinY(), b.getMinY());
}

// The picture items of a game's own buttons have no names; the buttons holding them do.
std::string nameOf(const engine::Node& node) {
    for (const engine::Node* named = &node; named; named = named->getParent()) {
        if (!named->getName().empty())
            return named->getName();
    }
    return "an unnamed button";
}

bool isButton(const engine::Node& node) {
    return dynamic_cast<const engine::ui::Button*>(&node) || dynamic_cast<const engine::MenuItemImage*>(&node);
}

// Hidden ones too: the action buttons show only on the player's turn. Buttons inside a seat
// belong to it.
void collectButtons(const engine::Node& node, std::vector<Placed>& buttons) {
    if (dynamic_cast<const PlayerView*>(&node))
        return;
    if (isButton(node))
        buttons.push_back({nameOf(node), node.getWorldBoundingBox()});
    for (const auto& child : node.getChildren())
        collectButtons(*child, buttons);
}

// The room's own buttons; the popup windows, tagged with their window ids from 10001 up,
// open above the seats.
std::vector<Placed> roomButtons(const Room& room) {
    std::vector<Placed> buttons;
    for (const auto& child : room.getChildren()) {
        if (child->getTag() <= 10000)
            collectButtons(*child, buttons);
    }
    return buttons;
}

class SeatsClearOfButtonsTest : public ClientTest {
protected:
    SeatsClearOfButtonsTest() {
        me->seatId = 0;
        me->roomLevel = 1;
    }

    test_support::FakeGate gate{host};
};

TEST_F(SeatsClearOfButtonsTest, NoSeatOfAnyRoomCoversAButton) {
    const struct {
        const char* game;
        std::function<engine::RefPtr<Room>()> create;
    } rooms[] = {
        {"roulette", [] { return engine::RefPtr<Room>(SceneRoulette::create()); }},
        {"video poker", [] { return engine::RefPtr<Room>(SceneVideoPoker::create()); }},
        {"baccarat", [] { return engine::RefPtr<Room>(SceneBaccarat::create()); }},
        {"slots", [] { return engine::RefPtr<Room>(SceneSlots::create()); }},
        {"Texas Hold'em", [] { return engine::RefPtr<Room>(SceneTexasHoldem::create()); }},
    };
    for (const auto& room : rooms) {
        SCOPED_TRACE(room.game);
        engine::RefPtr<Room> scene = room.create();
        ASSERT_TRUE(scene);
        host.run(scene);
        const std::vector<Placed> buttons = roomButtons(*scene);
        ASSERT_TRUE(std::any_of(buttons.begin(), buttons.end(), [](const Placed& b) { return b.name == "BtnChat"; }));
        const std::vector<PlayerView*>& seats = scene->getSeatViews();
        ASSERT_FALSE(seats.empty());
        for (std::size_t index = 0; index < seats.size(); ++index) {
            const engine::Rect seat = seats[index]->getWorldBoundingBox();
            for (const Placed& button : buttons)
                EXPECT_FALSE(overlap(seat, button.box)) << "seat view " << index << " covers " << button.name;
        }
        host.run(engine::Scene::create());
    }
}

} // namespace
} // namespace room_test
