/*
 * Gives the room tests a common ground: a gift catalogue, a fixture with a logged-in player,
 * lookups of widgets by path, and a minimal room. The fixture loads the catalogue and fills in the
 * player before a test body runs; the test then creates a room, runs it on the host and reads the
 * result through the lookups. The lookups answer a missing node with a fallback value instead of
 * failing, so a wrong path shows up as a wrong value in the test's own expectation. Seated players
 * live in static state shared by all rooms, so a test that adds some has to clear them.
 */
#pragma once

#include "ClientPackets.h"
#include "ClientResources.h"
#include "LoggedInPlayerTest.h"
#include "PB/message.pb.h"
#include "core/Config.h"
#include "core/Items.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "room/PlayerView.h"
#include "room/Room.h"

#include "engine/2d/Sprite.h"
#include "engine/2d/Texture2D.h"
#include "engine/testing/HeadlessHost.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace room_test {

// A small catalogue: a picture gift, a layout gift (any layout with an "Animation0" will
// do), a gift that stays for good.
inline constexpr const char* kItems = "id\tname\tpicture\tnote\tchipPrice\tgoldPrice\tvalue6\tduration\n"
                                      "1\tRose\tGUI/Gifts/Gift01.png\tA rose\t1000\t0\t0\t3\n"
                                      "4\tCake\tEffect_LevelUp.json\tA cake\t10000\t0\t0\t5\n"
                                      "6\tStone\tGUI/Gifts/Gift06.png\tA stone\t10\t0\t0\t0\n";
inline constexpr unsigned kPictureGift = 1;
inline constexpr unsigned kLayoutGift = 4;
inline constexpr unsigned kLastingGift = 6;
// No row of the catalogue has this id, so a test can ask for a gift that cannot be found.
inline constexpr unsigned kMissingGift = 99;

// The client's models and resources, without a scene: the shipped layouts and strings, the
// placeholder art, the small catalogue, and `me` as an entered room leaves it.
class ClientTest : public test_support::LoggedInPlayerTest {
protected:
    // The base and the members are constructed before this body runs, so the host and the
    // resources already exist when the catalogue is loaded.
    ClientTest() : LoggedInPlayerTest(kOwnUid) {
        Items::instance().loadFromText(kItems);
        me->nickname = "Me";
        me->sex = 1;
        me->face = 3;
        me->level = 4;
        me->exp = 10;
        me->chips = 12345;
    }

    static constexpr std::int32_t kOwnUid = 500;

    static float expPercent(std::int32_t lv, std::int64_t exp) { return Config::instance().expPercentage(lv, exp); }

    engine::HeadlessHost host;
    test_support::ClientResources resources;
};

// Returns null when the root is null, when a step of the path is not found, or when the last node
// is not a T.
template <class T>
T* widget(engine::Node* root, const std::string& path) {
    // "Panel/Child": the child looked up below the panel.
    engine::Node* node = root;
    std::size_t start = 0;
    // "Panel/Child" takes two rounds: the slash at 5 gives "Panel" and moves start to 6, then no
    // further slash is found, "Child" is the rest and the loop ends.
    while (node && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        node = engine::ui::Helper::seekWidgetByName(node, name);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return dynamic_cast<T*>(node);
}

// A missing node counts as not visible, so a false result alone does not prove that the node
// exists.
inline bool visible(engine::Node* root, const std::string& path) {
    auto* node = widget<engine::Node>(root, path);
    return node && node->isVisible();
}

// The marker text keeps a missing label apart from one that is there but empty.
inline std::string text(engine::Node* root, const std::string& path) {
    auto* label = widget<engine::ui::Text>(root, path);
    return label ? label->getString() : "<none>";
}

// A bar that is not found gives -1, which no filled or empty bar shows.
inline float percent(engine::Node* root, const std::string& path) {
    auto* bar = widget<engine::ui::LoadingBar>(root, path);
    return bar ? bar->getPercent() : -1;
}

// Whether the sprite shows the picture (the texture keeps the full path it was found under).
inline bool shows(const engine::Node* node, const std::string& picture) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite && sprite->getTexture() && sprite->getTexture()->getPath().ends_with(picture);
}

// Sex and face differ from those the fixture gives its own player (1 and 3), so mixing up the two
// players shows. The nickname follows the uid: 7 becomes "Player7".
inline msg_g2c_room_player_join joinMessage(std::int32_t uid, std::int32_t seat, std::int64_t chips = 2500,
                                            std::int32_t lv = 3, std::int32_t exp = 40) {
    msg_g2c_room_player_join join;
    join.set_uid(uid);
    join.set_sex(2);
    join.set_face(5);
    join.set_nickname("Player" + std::to_string(uid));
    join.set_chips(chips);
    join.set_seat(seat);
    join.set_lv(lv);
    join.set_exp(exp);
    return join;
}

// A room of N seats in two rows, playing video poker.
class TestRoom : public Room {
public:
    // The seat count is stored by the constructor, before init(), because initSeats() reads it. A
    // failed init() gives null.
    static engine::RefPtr<TestRoom> create(int seats) {
        engine::RefPtr<TestRoom> room(new TestRoom(seats));
        if (!room->init())
            return nullptr;
        return room;
    }

    e_game_type gameType() const override { return e_game_type_videopoker; }
    void initSeats(std::vector<SeatPlace>& places) override {
        ++initSeatsCalls;
        // Four seats to a row: seat 5 has column 1 and row 1, so it stands at (170, 460). More
        // than eight seats would start a third row.
        for (int i = 0; i < _seats; ++i)
            places.push_back({engine::Vec2(20.0f + 150 * (i % 4), 200.0f + 260 * (i / 4)), engine::Vec2(0, 0)});
    }

    // The map is static and outlives each room, so entries left in it are still there for the next
    // test.
    static std::map<std::int32_t, PlayerInfo>& players() { return _player_infos; }
    engine::Layer* tables() const { return tableLayer; }
    engine::Layer* seats() const { return seatLayer; }
    engine::Layer* effects() const { return effectLayer; }

    int initSeatsCalls = 0;

private:
    explicit TestRoom(int seats) : _seats(seats) {}
    int _seats;
};

} // namespace room_test
