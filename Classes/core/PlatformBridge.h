#pragma once

#include <string>

// What the native side asks of the platform shell: the Java helper on Android, a stand-in on
// the desktop. The shell installs its bridge at start-up; until then every call falls back to
// the answer of a helper whose method cannot be found.
class PlatformBridge {
public:
    virtual ~PlatformBridge() = default;

    virtual std::string getDeviceID() = 0;
    // The result comes back later through Utility::onJavaCallback.
    virtual void iabPurchase(const std::string& productId, const std::string& payload) = 0;
    virtual bool shareFacebook() = 0;

    static PlatformBridge* instance() { return _instance; }
    // The bridge is not owned; the shell keeps it alive while installed. Null uninstalls.
    static void setInstance(PlatformBridge* bridge) { _instance = bridge; }

private:
    static inline PlatformBridge* _instance = nullptr;
};
