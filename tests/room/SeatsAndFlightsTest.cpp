// What every game scene stands on besides the room base: where a layout marker shows in
// another layer, seats placed at markers, and flights between points of the screen.

#include "RoomTestSupport.h"

#include "room/Flight.h"
#include "room/Placement.h"

#include "engine/ui/Widget.h"

namespace room_test {
namespace {

// Added to an advance where a stage must surely be over, so that a stage ending on the edge of a
// frame is not missed.
constexpr double kFrame = engine::HeadlessHost::kFrame;

// A node's position is in its parent's space, so the parent does the conversion. The node must
// have a parent.
engine::Vec2 worldOf(const engine::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

// The tolerance of 0.01 absorbs float rounding in the chained transforms; `what` names the case in
// the failure message.
void expectNear(const engine::Vec2& actual, const engine::Vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01) << what;
}

engine::RefPtr<engine::ui::Widget> marker(const char* name, const engine::Vec2& at) {
    auto widget = engine::ui::Widget::create();
    widget->setName(name);
    widget->setPosition(at);
    return widget;
}

TEST(PlacementTest, AMarkerIsFoundWhereItShowsWhateverLiesBetweenItsLayerAndTheOther) {
    auto table = engine::Node::create();
    table->setPosition(100, 50);
    auto panel = engine::Node::create();
    panel->setPosition(10, 20);
    panel->setScale(2);
    table->addChild(panel);
    auto seat = marker("seat", {15, 5});
    panel->addChild(seat);
    auto effects = engine::Node::create();
    effects->setPosition(-30, 40);

    // 100 + 10 + 2 × 15 = 140 and 50 + 20 + 2 × 5 = 80 on screen, less the effects' offset.
    expectNear(Placement::inLayer(seat.get(), effects.get()), {170, 40}, "another layer");
    // Going out to the screen and back through the same parent cancels out, so the panel's scale
    // of 2 must leave no trace.
    expectNear(Placement::inLayer(seat.get(), panel.get()), {15, 5}, "its own parent");
    auto loose = marker("loose", {7, 9});
    // Without a parent the marker's position already counts as a point of the screen: 7 + 30 = 37
    // and 9 - 40 = -31.
    expectNear(Placement::inLayer(loose.get(), effects.get()), {37, -31}, "a marker outside any tree");
}

// A room whose table panel sits moved and scaled in the table layer, its seats at the panel's
// markers; the layout lacks "seat3".
class MarkedRoom : public Room {
public:
    static engine::RefPtr<MarkedRoom> create() {
        engine::RefPtr<MarkedRoom> room(new MarkedRoom());
        if (!room->init())
            return nullptr;
        return room;
    }

    e_game_type gameType() const override { return e_game_type_baccarat; }
    void initSeats(std::vector<SeatPlace>& seats) override {
        // Reads `panel`, so it must not run before init() has built the table. The names set the
        // order of the seats; one without a marker is skipped and leaves no gap in the list.
        appendSeatsAtMarkers(seats, panel, {"self", "seat1", "seat2", "seat3", "seat4"}, {0.5f, 0.5f});
    }

    // Not owned here: the table layer keeps the node alive once it is added as a child.
    engine::Node* panel = nullptr;

private:
    // Room::init() has to come first because the table is hung into tableLayer. With the offset
    // and the scale, "seat1" shows at 40 + 1.5 × 20 = 70 and 60 + 1.5 × 300 = 510 in that layer,
    // so a seat placed at the bare marker position would be found out.
    bool init() override {
        if (!Room::init())
            return false;
        auto table = engine::Node::create();
        table->setPosition(40, 60);
        table->setScale(1.5f);
        tableLayer->addChild(table);
        panel = table.get();
        table->addChild(marker("self", {200, 40}));
        table->addChild(marker("seat1", {20, 300}));
        table->addChild(marker("seat2", {200, 500}));
        table->addChild(marker("seat4", {380, 300}));
        return true;
    }
};

class SeatsAtMarkersTest : public ClientTest {
protected:
    SeatsAtMarkersTest() { me->seatId = 0; }
    // The player map is static, so without this the next test would start with the players of this
    // one.
    ~SeatsAtMarkersTest() override { TestRoom::players().clear(); }
};

TEST_F(SeatsAtMarkersTest, EachSeatViewStandsOnItsMarkerInTheOrderNamed) {
    auto room = MarkedRoom::create();
    ASSERT_TRUE(room);
    host.run(room);
    const std::vector<PlayerView*>& seats = room->getSeatViews();
    // Stops the test on a wrong count, since the loop below indexes the four names by seat.
    ASSERT_EQ(seats.size(), 4u) << "the missing marker gives no seat";
    const char* names[] = {"self", "seat1", "seat2", "seat4"};
    for (std::size_t i = 0; i < seats.size(); ++i) {
        // Seats and markers hang under different parents, so only their places on the screen can
        // be compared.
        expectNear(worldOf(seats[i]), worldOf(engine::ui::Helper::seekWidgetByName(room->panel, names[i])), names[i]);
        EXPECT_EQ(seats[i]->getAnchorPoint(), engine::Vec2(0.5f, 0.5f)) << names[i];
    }
    EXPECT_TRUE(seats[0]->isSelfShown());
}

// A layer moved off the origin, so that a flight that mixed world and layer points would
// land in the wrong place.
class FlightTest : public ClientTest {
protected:
    // The scene owns the layer and the host runs the scene, which keeps the raw pointer valid for
    // the whole test.
    FlightTest() {
        auto scene = engine::Scene::create();
        auto moved = engine::Node::create();
        moved->setPosition(100, 200);
        layer = moved.get();
        scene->addChild(moved);
        host.run(scene);
    }

    engine::Node* layer = nullptr;
};

TEST_F(FlightTest, ANodeWaitsTravelsRestsAndFadesForItsTimesThenLandsOnce) {
    // The times stand in the order delay, travel, rest, fade. A stage of 0 is skipped, and the
    // cases check that the landing still comes after the last stage that is left.
    const struct {
        const char* name;
        Flight::Times times;
    } cases[] = {
        {"every stage", {0.5f, 1.0f, 0.5f, 0.5f}},
        {"travel alone", {0, 1.0f, 0, 0}},
        {"a rest without a fade", {0, 0.5f, 1.0f, 0}},
    };
    const engine::Vec2 from(150, 250);
    const engine::Vec2 to(400, 300);
    for (const auto& c : cases) {
        std::vector<engine::Node*> landed;
        engine::Node* chip = Flight::launch(Room::kLikePicture, layer, from, to, c.times,
                                            [&landed](engine::Node* node) { landed.push_back(node); });
        ASSERT_EQ(chip->getParent(), layer) << c.name;
        // Both ends are given as points of the screen. In the moved layer the start (150, 250) is
        // the local point (50, 50), so a node placed at the bare numbers would show at (250, 450).
        expectNear(worldOf(chip), from, c.name);

        // Half the travel time after the delay, the node must be strictly between the ends, with x
        // between 151 and 399. The exact place is left open, so the test does not depend on an
        // even speed.
        host.advance(c.times.delay + c.times.travel / 2);
        const engine::Vec2 halfway = worldOf(chip);
        EXPECT_GT(halfway.x, from.x + 1) << c.name << ": on its way";
        EXPECT_LT(halfway.x, to.x - 1) << c.name << ": on its way";

        host.advance(c.times.travel / 2 + kFrame);
        expectNear(worldOf(chip), to, c.name);
        EXPECT_EQ(chip->getOpacity(), 255) << c.name << ": shown in full until it fades";
        // With travel alone the node has already landed by now, so this holds only for cases with
        // a stage still to come.
        if (c.times.rest > 0 || c.times.fade > 0) {
            EXPECT_TRUE(landed.empty()) << c.name << ": lands after its rest and fade";
        }

        host.advance(c.times.rest + c.times.fade + kFrame);
        // The callback gets the launched node itself, and gets it once. The further second below
        // would show a second call.
        ASSERT_EQ(landed, std::vector<engine::Node*>{chip}) << c.name;
        EXPECT_EQ(chip->getOpacity(), c.times.fade > 0 ? 0 : 255) << c.name;
        host.advance(1.0);
        EXPECT_EQ(landed.size(), 1u) << c.name;
        // Landing leaves the node in the layer, so it is taken out here before the next case.
        // `landed` belongs to this round only, and the callback refers to it until the flight is
        // over.
        chip->removeFromParent();
    }
}

} // namespace
} // namespace room_test
