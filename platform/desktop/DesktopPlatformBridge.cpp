/*
 * Gives the game its device identity and plays the phone's store for purchases. A purchase is
 * signed with a key read from a file, and its result goes back as an "iabResult:" message queued
 * for the main thread.
 */
#include "DesktopPlatformBridge.h"

#include "DeviceIdentity.h"
#include "SandboxStore.h"
#include "core/Utility.h"
#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

#include <sodium.h>

#include <cstdio>
#include <ctime>

namespace {

std::string newOrderId() {
    unsigned char bytes[12];
    randombytes_buf(bytes, sizeof bytes);
    // Two hex digits a byte plus the closing null: 12 bytes give 24 digits, and with the prefix an
    // id of 32 characters.
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return std::string("SANDBOX-") + hex;
}

void answer(std::string message) {
    // Captured by value, because the message is used after this function has returned.
    engine::Director::getInstance().performInMainThread([message] { Utility::onJavaCallback(message); });
}

} // namespace

std::string DesktopPlatformBridge::getDeviceID() {
    // The file is consulted until an identity is found; after that the same one serves the whole
    // run.
    if (_deviceId.empty()) {
        auto& files = engine::FileUtils::getInstance();
        files.ensureWritablePath();
        _deviceId = DeviceIdentity::loadOrCreate(files.getWritablePath() + "device-id");
    }
    return _deviceId;
}

std::string DesktopPlatformBridge::storeKeyFile() const {
    const std::string named = engine::UserDefault::getInstance().getStringForKey(kStoreKeyFileSetting);
    return named.empty() ? engine::FileUtils::getInstance().getWritablePath() + "sandbox-store.key" : named;
}

void DesktopPlatformBridge::iabPurchase(const std::string& productId, const std::string& payload) {
    const std::string keyFile = storeKeyFile();
    const auto store = SandboxStore::fromKeyFile(keyFile);
    // The key file is read anew for each purchase, so a key put there meanwhile works without a
    // restart.
    if (!store) {
        std::fprintf(stderr, "sandbox store: no usable key in %s; the purchase fails\n", keyFile.c_str());
        answer("iabResult:false");
        return;
    }
    const auto purchase = store->purchase(productId, newOrderId(), static_cast<long long>(std::time(nullptr)), payload);
    answer("iabResult:" + purchase.token + "," + purchase.signature);
}
