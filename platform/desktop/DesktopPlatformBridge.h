#pragma once

#include "core/PlatformBridge.h"

#include <string>

// The platform bridge of the desktop program: device identity from the data folder, purchases
// through the sandbox store, and no sharing.
class DesktopPlatformBridge : public PlatformBridge {
public:
    // The settings key naming the sandbox store key file; when unset, "sandbox-store.key" in
    // the user's data folder is used.
    static constexpr const char* kStoreKeyFileSetting = "storeKeyFile";

    std::string getDeviceID() override;
    // Answers later, on the main thread, through Utility::onJavaCallback, as the phone's store does.
    void iabPurchase(const std::string& productId, const std::string& payload) override;
    bool shareFacebook() override { return false; }

private:
    std::string storeKeyFile() const;

    std::string _deviceId;
};
