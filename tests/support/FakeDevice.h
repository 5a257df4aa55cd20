#pragma once

#include "core/PlatformBridge.h"

#include <string>

namespace test_support {

// A phone with a fixed identity that buys and shares nothing.
class FakeDevice : public PlatformBridge {
public:
    static constexpr const char* kId = "device-0001";
    std::string getDeviceID() override { return kId; }
    void iabPurchase(const std::string&, const std::string&) override {}
    bool shareFacebook() override { return false; }
};

} // namespace test_support
