#pragma once

#include "core/Singleton.h"
#include "net/NetHandlers.h"

#include "engine/base/Ref.h"

// The session logic: the heartbeat that watches the gate connection. It is a reference-counted
// engine object so that the global scheduler can target it, and it holds a reference on itself
// so that no holder can ever delete the one instance.
class MainLogic : public engine::Ref, public Singleton<MainLogic> {
public:
    static constexpr float kHeartBeatInterval = 10;
    static constexpr float kDisconnectAfter = 30;

    MainLogic();

    // After the gate accepted the login: heartbeat every 10 s.
    void onLoginSuccess();
    // The gate connection closed: both timers stop.
    void onDisconnect();

    void setTimer_HeartBeat();
    void killTimer_HeartBeat();
    void onTimer_HeartBeat(float);
    // Arming it while armed keeps its count: it runs from the first unanswered heartbeat.
    void setTimer_Disconnect();
    void killTimer_Disconnect();
    void onTimer_Disconnect(float);
    void onMsgHeartBeatResponse(const tagNetPacketHead* head);

private:
    NetHandlers _handlers;
};
