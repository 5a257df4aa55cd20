#pragma once

#include "ClientPackets.h"
#include "GatePlayerTest.h"
#include "PB/message.pb.h"
#include "core/Config.h"
#include "core/Friend.h"
#include "core/Loading.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "core/Welfare.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "net/PreHandlers.h"

#include "engine/testing/HeadlessHost.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace prehandler_test {

using test_support::Packet;

// A logged-in player on some screen: the gate connection open on the fake server, every
// pre-handler installed, the shipped strings and the message box layout at hand. The models
// start empty: no friends, no benefit left, the player in no room.
class PreHandlerTest : public test_support::GatePlayerTest {
protected:
    static constexpr std::int32_t kSomeoneElse = 78;

    PreHandlerTest() {
        host.run(engine::Scene::create());
        Friend::instance().clearFriends();
        Welfare& welfare = Welfare::instance();
        welfare.benefitGotTimes = 0;
        welfare.benefitMaxTimes = 0;
    }

    static msg_friend friendOf(std::int32_t uid, const std::string& nickname, e_friend_state state = online) {
        msg_friend f;
        f.set_uid(uid);
        f.set_sex(1);
        f.set_face(3);
        f.set_nickname(nickname);
        f.set_state(state);
        return f;
    }
};

} // namespace prehandler_test
