/*
 * Watches the gate connection with two scheduler timers between onLoginSuccess and onDisconnect.
 * Each heartbeat sent also arms the disconnect timer, and an answer stops it. If no answer comes
 * in time, both the login and the gate connection are closed.
 */
#include "core/MainLogic.h"

#include "net/MessageIds.h"
#include "net/Net.h"

#include "engine/base/Director.h"

namespace {

constexpr const char* kHeartBeatTimer = "MainLogic::onTimer_HeartBeat";
constexpr const char* kDisconnectTimer = "MainLogic::onTimer_Disconnect";
constexpr const char* kHeartBeatHandler = "MainLogic::onMsgHeartBeatResponse";

engine::Scheduler& scheduler() { return engine::Director::getInstance().getScheduler(); }

} // namespace

MainLogic::MainLogic() { retain(); }

void MainLogic::onLoginSuccess() {
    _handlers.add(this, {ID1_CGA, ID2_GA2C_HEART_BEAT, kHeartBeatHandler, &MainLogic::onMsgHeartBeatResponse});
    setTimer_HeartBeat();
}

void MainLogic::onDisconnect() {
    killTimer_HeartBeat();
    killTimer_Disconnect();
    _handlers.clear();
}

void MainLogic::setTimer_HeartBeat() {
    scheduler().schedule([this](float dt) { onTimer_HeartBeat(dt); }, this, kHeartBeatInterval, false, kHeartBeatTimer);
}

void MainLogic::killTimer_HeartBeat() { scheduler().unschedule(kHeartBeatTimer, this); }

void MainLogic::onTimer_HeartBeat(float) {
    Net::instance().send(ID1_CGA, ID2_C2GA_HEART_BEAT, 0);
    setTimer_Disconnect();
}

// Without answers, beats go out 10, 20 and 30 seconds after login; the count runs from the first,
// so the connections close at about 40 seconds. An answer at 12 would stop it, and the beat at 20
// would start a new count.
void MainLogic::setTimer_Disconnect() {
    scheduler().schedule([this](float dt) { onTimer_Disconnect(dt); }, this, kDisconnectAfter, false, kDisconnectTimer);
}

void MainLogic::killTimer_Disconnect() { scheduler().unschedule(kDisconnectTimer, this); }

void MainLogic::onTimer_Disconnect(float) {
    // Both timers stop before closing, so neither fires again for this session.
    killTimer_HeartBeat();
    killTimer_Disconnect();
    Net::instance().closeLogin();
    Net::instance().closeGate();
}

void MainLogic::onMsgHeartBeatResponse(const tagNetPacketHead*) { killTimer_Disconnect(); }
