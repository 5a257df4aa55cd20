#pragma once

#include "ClientPackets.h"
#include "ClientResources.h"
#include "GatePlayerTest.h"
#include "PB/message.pb.h"
#include "core/Loading.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "net/PreHandlers.h"
#include "room/Room.h"

#include "engine/testing/HeadlessHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace room_windows_test {

using test_support::Packet;

// The room's table of seated players, filled the way a game scene's own code can.
struct SeatedPlayers : Room {
    static void seat(std::int32_t uid) {
        PlayerInfo info;
        info.uid = uid;
        info.seat = static_cast<std::int32_t>(_player_infos.size());
        _player_infos[uid] = info;
    }
    static void clear() { _player_infos.clear(); }
};

// A player in a room: the gate open on the fake server, the pre-handlers installed, the
// shipped layouts and strings, and a running scene that the windows put themselves in.
class RoomWindowsTest : public test_support::GatePlayerTest {
protected:
    RoomWindowsTest() {
        host.run(scene);
        SeatedPlayers::clear();
        SeatedPlayers::seat(kMe);
    }
    ~RoomWindowsTest() override { SeatedPlayers::clear(); }

    static void useLanguage(const char* language) { test_support::ClientResources::useLanguage(language); }

    void fromServerBytes(std::vector<std::uint8_t> bytes) { gate.sendBytes(std::move(bytes)); }

    std::vector<std::string> effects() {
        std::vector<std::string> files;
        for (const auto& effect : host.audio().effects())
            files.push_back(effect.file);
        return files;
    }

    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
};

} // namespace room_windows_test
