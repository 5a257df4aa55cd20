#pragma once

#include "ClientPackets.h"
#include "ClientResources.h"
#include "FakeGate.h"
#include "PB/message.pb.h"
#include "SeatedPlayerTest.h"
#include "core/Strings.h"
#include "net/MessageIds.h"

#include "engine/base/Scene.h"
#include "engine/testing/HeadlessHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// A room scene test: the seated local player, a headless host on the manual clock, the shipped
// resources, the gate on the in-memory server, and the room scene under test once the fixture
// has made it.
template <class RoomScene>
class RoomSceneTest : public SeatedPlayerTest {
protected:
    // What another player shows of themselves when they sit down as "Player<uid>".
    struct Guest {
        std::int32_t sex;
        std::int32_t face;
        std::int64_t chips;
        std::int32_t level;
        std::int32_t exp;
    };

    explicit RoomSceneTest(std::int32_t uid) : SeatedPlayerTest(uid) {}

    // Runs an empty scene in the room's place and lets the room go, as leaving it would. A room
    // of the same kind registers under the same names, so the one before must go first.
    void leaveRoom() {
        host.run(engine::Scene::create());
        scene = nullptr;
        host.frame();
    }

    void join(std::int32_t uid, std::int32_t seat, const Guest& guest) {
        msg_g2c_room_player_join message;
        message.set_uid(uid);
        message.set_sex(guest.sex);
        message.set_face(guest.face);
        message.set_nickname("Player" + std::to_string(uid));
        message.set_chips(guest.chips);
        message.set_seat(seat);
        message.set_lv(guest.level);
        message.set_exp(guest.exp);
        gate.send(ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_JOIN, 0, &message);
    }
    void leave(std::int32_t uid) {
        msg_g2c_player_leave_room message;
        message.set_uid(uid);
        gate.send(ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_LEAVE, 0, &message);
    }

    std::vector<Packet> sent() { return gate.sent(); }
    std::vector<Packet> sent(std::uint16_t id1, std::uint16_t id2) { return gate.sent(id1, id2); }
    // The sounds started since the last call, in order.
    std::vector<std::string> sounds() {
        std::vector<std::string> files;
        for (const auto& sound : host.audio().takeStarted())
            files.push_back(sound.file);
        return files;
    }
    // How often `file` started since the last call.
    int sounds(const std::string& file) {
        int count = 0;
        for (const auto& sound : host.audio().takeStarted())
            count += sound.file == file;
        return count;
    }
    void tap(const std::string& path) { ASSERT_TRUE(host.tapPath(path)) << path; }
    static std::string val(const char* key) { return Strings::instance().val(key); }

    engine::HeadlessHost host;
    ClientResources resources;
    FakeGate gate{host};
    engine::RefPtr<RoomScene> scene;
};

} // namespace test_support
