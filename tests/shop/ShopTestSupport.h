#pragma once

#include "ClientPackets.h"
#include "FakeDevice.h"
#include "GatePlayerTest.h"
#include "PB/message.pb.h"
#include "core/Loading.h"
#include "core/PlatformBridge.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "core/Utility.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "net/PreHandlers.h"
#include "windows/ShopWindow.h"

#include "engine/io/UserDefault.h"
#include "engine/testing/HeadlessHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shop_test {

using test_support::Packet;

// The billing side of the platform: it remembers each purchase asked for; the test answers
// through the Java callback as the phone would.
class FakeBilling : public test_support::FakeDevice {
public:
    struct Purchase {
        std::string productId;
        std::string payload;
    };
    void iabPurchase(const std::string& productId, const std::string& payload) override {
        purchases.push_back({productId, payload});
    }

    std::vector<Purchase> purchases;
};

// A logged-in player (uid 77) on some scene with the gate open on the fake server, the shipped
// strings and layouts, a settings store of its own, and the shop shown and faded in.
class ShopTest : public test_support::GatePlayerTest {
protected:
    ShopTest() : GatePlayerTest("lumora-shop") {
        PlatformBridge::setInstance(&billing);
        host.run(scene);
    }
    ~ShopTest() override {
        engine::Director::getInstance().getEventDispatcher().setEnabled(true);
        Utility::_iabConsumeCallback = nullptr;
        PlatformBridge::setInstance(nullptr);
    }

    void open() {
        ShopWindow::show();
        host.advance(0.3);
    }
    ShopWindow* window() const { return ShopWindow::instance(); }

    std::string shown(const std::string& path) const {
        const auto* label = dynamic_cast<engine::ui::Text*>(host.find(path));
        return label ? label->getString() : "<missing " + path + ">";
    }
    bool waiting() const { return Loading::get(window()) != nullptr; }
    static bool inputEnabled() { return engine::Director::getInstance().getEventDispatcher().isEnabled(); }
    static engine::UserDefault& settings() { return engine::UserDefault::getInstance(); }

    FakeBilling billing;
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
};

} // namespace shop_test
