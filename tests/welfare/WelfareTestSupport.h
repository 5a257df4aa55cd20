#pragma once

#include "ClientPackets.h"
#include "GatePlayerTest.h"
#include "PB/message.pb.h"
#include "core/Loading.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "core/Welfare.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "net/PreHandlers.h"
#include "ui/MessageWindow.h"

#include "engine/testing/HeadlessHost.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace welfare_test {

using test_support::Packet;

// A logged-in player in an empty scene: the gate open on the fake server, the built-in
// pre-handlers keeping the models current, the shipped strings, layouts and placeholder art.
// The player holds nothing and the welfare model is back to its state before any server data.
class WindowTest : public test_support::GatePlayerTest {
protected:
    static constexpr std::int32_t kSomeoneElse = 78;

    WindowTest() {
        host.run(engine::Scene::create());
        resetWelfare();
    }

    // As before the server has sent any welfare state.
    static void resetWelfare() {
        Welfare& welfare = Welfare::instance();
        welfare.monthCardActive = false;
        welfare.monthCardGotToday = true;
        welfare.monthCardYesterdayTaken = true;
        welfare.monthCardExpireTime = 0;
        welfare.signInDays = 0;
        welfare.signedInToday = true;
        welfare.benefitGotTimes = 0;
        welfare.benefitMaxTimes = 0;
        welfare.goldenFingerGotTimes = 0;
        welfare.goldenFingerMaxTimes = 0;
    }

    // Past any fade.
    void settle() { host.advance(0.3); }
};

} // namespace welfare_test
