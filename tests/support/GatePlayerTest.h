#pragma once

#include "ClientPackets.h"
#include "ClientResources.h"
#include "FakeGate.h"
#include "LoggedInPlayerTest.h"
#include "MessageBox.h"
#include "SettingsStore.h"
#include "core/Loading.h"
#include "core/Strings.h"
#include "net/PreHandlers.h"

#include "engine/testing/HeadlessHost.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

// A logged-in player with the gate open on the fake server, the built-in pre-handlers keeping
// the models current and the shipped strings, layouts and placeholder art at hand. Given a
// prefix, the player also has a settings store of its own, open before the resources load.
class GatePlayerTest : public LoggedInPlayerTest {
protected:
    static constexpr const char* kNoBox = test_support::kNoBox;

    explicit GatePlayerTest(const char* settingsPrefix = nullptr)
        : settingsStore(settingsPrefix ? std::make_unique<SettingsStore>(settingsPrefix) : nullptr) {
        PreHandlers::install();
    }
    // A waiting indicator left up would outlive the scene it waits on.
    ~GatePlayerTest() override { Loading::hide(nullptr); }

    void fromServer(std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
                    const google::protobuf::Message* body = nullptr) {
        gate.send(id1, id2, code, body);
    }
    std::vector<Packet> sent() { return gate.sent(); }
    std::vector<Packet> sent(std::uint16_t id1, std::uint16_t id2) { return gate.sent(id1, id2); }

    void tap(const std::string& path) { ASSERT_TRUE(host.tapPath(path)) << path; }
    bool visible(const std::string& path) const {
        const engine::Node* node = host.find(path);
        return node && node->isVisibleInTree();
    }
    bool enabled(const std::string& path) const {
        const auto* widget = dynamic_cast<engine::ui::Widget*>(host.find(path));
        return widget && widget->isEnabled();
    }
    std::string textOf(const std::string& path) const {
        const auto* text = dynamic_cast<const engine::ui::Text*>(host.find(path));
        return text ? text->getString() : "<no text " + path + ">";
    }

    // The message box's text, or kNoBox while none is shown.
    std::string messageBox() const { return messageBoxText(host); }
    // A confirmation box shows Cancel next to OK.
    bool boxAsks() const { return visible("Message/BtnCancel"); }
    void answer(bool ok) { tap(ok ? "Message/BtnOK" : "Message/BtnCancel"); }
    void closeBox() {
        if (visible("Message/BtnClose"))
            tap("Message/BtnClose");
    }
    static std::string text(const char* key) { return Strings::instance().val(key); }

    engine::HeadlessHost host;
    std::unique_ptr<SettingsStore> settingsStore;
    ClientResources resources;
    FakeGate gate{host};
};

} // namespace test_support
