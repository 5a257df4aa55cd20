/*
 * Checks both directions between Utility and the platform. Calls go out through the installed
 * PlatformBridge, here a fake that records purchases, and results come back as text through
 * Utility::onJavaCallback(), which hands them to the callback given to iabPurchase(). The bridge
 * and the callback are global state, so the fixture sets and resets both around each test.
 */
#include "core/PlatformBridge.h"
#include "core/Utility.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class FakeBridge : public PlatformBridge {
public:
    std::string getDeviceID() override { return "device-42"; }
    void iabPurchase(const std::string& productId, const std::string& payload) override {
        purchases.push_back(productId + "|" + payload);
    }
    bool shareFacebook() override { return true; }

    std::vector<std::string> purchases;
};

// Optional strings keep a null argument distinct from an empty one. The defaulted comparison lets
// whole vectors be compared.
struct IabResult {
    bool success;
    std::optional<std::string> data;
    std::optional<std::string> signature;
    bool operator==(const IabResult&) const = default;
};

// The recorders are free functions with no object to write to, so they append to these globals,
// which SetUp() empties.
std::vector<IabResult> results;
std::vector<IabResult> otherResults;

// Building a std::string from a null pointer is undefined, so null is turned into nullopt first.
std::optional<std::string> text(const char* value) { return value ? std::optional<std::string>(value) : std::nullopt; }

void recordResult(bool success, const char* data, const char* signature) {
    results.push_back({success, text(data), text(signature)});
}

void recordOtherResult(bool success, const char* data, const char* signature) {
    otherResults.push_back({success, text(data), text(signature)});
}

class Bridge : public testing::Test {
protected:
    void SetUp() override {
        results.clear();
        otherResults.clear();
        Utility::_iabConsumeCallback = nullptr;
        PlatformBridge::setInstance(&bridge);
    }
    void TearDown() override {
        // The installed pointer refers to a member of this fixture, so it has to be withdrawn
        // before the fixture is destroyed.
        PlatformBridge::setInstance(nullptr);
        Utility::_iabConsumeCallback = nullptr;
    }

    FakeBridge bridge;
};

TEST_F(Bridge, WithoutABridgeCallsFallBack) {
    PlatformBridge::setInstance(nullptr);
    EXPECT_EQ(Utility::deviceID(), "00000000");
    EXPECT_FALSE(Utility::shareFacebookAndroid());
    Utility::iabPurchase("com.tarvolinqueste.lumora.monthcard25", "7", recordResult);
    // A purchase that reaches no bridge does not register its callback either.
    EXPECT_EQ(Utility::_iabConsumeCallback, nullptr);
}

TEST_F(Bridge, CallsReachTheInstalledBridge) {
    EXPECT_EQ(Utility::deviceID(), "device-42");
    EXPECT_TRUE(Utility::shareFacebookAndroid());
    Utility::iabPurchase("com.tarvolinqueste.lumora.monthcard25", "7", recordResult);
    const std::vector<std::string> sent = {"com.tarvolinqueste.lumora.monthcard25|7"};
    EXPECT_EQ(bridge.purchases, sent);
    EXPECT_EQ(Utility::_iabConsumeCallback, &recordResult);
}

TEST_F(Bridge, JavaCallbackMessages) {
    // The text before the colon selects the handler and is case-sensitive; the rest is split at
    // commas. One or two pieces mean success, with null for an absent signature, and further
    // pieces are dropped. "false" or commas alone report failure, while nothing after the colon
    // calls nobody.
    const struct {
        const char* message;
        std::vector<IabResult> delivered;
    } cases[] = {
        {"iabResult:false", {{false, std::nullopt, std::nullopt}}},
        {"iabResult:DATA,SIG", {{true, "DATA", "SIG"}}},
        {"iabResult:DATA", {{true, "DATA", std::nullopt}}},
        {"iabResult:DATA,SIG,MORE:dropped", {{true, "DATA", "SIG"}}},
        {"iabResult:,,", {{false, std::nullopt, std::nullopt}}},
        {"iabResult", {}},
        {"iabResult:", {}},
        {"", {}},
        {"shareResult:true", {}},
        {"iabresult:false", {}},
    };
    Utility::iabPurchase("product", "1", recordResult);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        results.clear();
        Utility::onJavaCallback(c.message);
        EXPECT_EQ(results, c.delivered);
    }
}

// A result that arrives before any purchase is ignored. There is one callback slot: the second
// purchase replaces the first recorder, and a delivery does not empty the slot, so both later
// results reach the second one.
TEST_F(Bridge, ResultsGoToTheLastCallbackSetAndNeedOne) {
    Utility::onJavaCallback("iabResult:false");

    Utility::iabPurchase("product", "1", recordResult);
    Utility::iabPurchase("product", "2", recordOtherResult);
    Utility::onJavaCallback("iabResult:A,B");
    Utility::onJavaCallback("iabResult:false");
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(otherResults.size(), 2u);
}

} // namespace
