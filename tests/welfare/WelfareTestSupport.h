#pragma once

#include "ClientPackets.h"
#include "ClientResources.h"
#include "FakeGate.h"
#include "LoggedInPlayerTest.h"
#include "MessageBox.h"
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
class WindowTest : public test_support::LoggedInPlayerTest {
protected:
    static constexpr std::int32_t kSomeoneElse = 78;
    static constexpr const char* kNoBox = test_support::kNoBox;

    WindowTest() {
        PreHandlers::install();
        host.run(engine::Scene::create());
        resetWelfare();
    }
    ~WindowTest() override { Loading::hide(nullptr); }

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

    void fromServer(std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
                    const google::protobuf::Message* body = nullptr) {
        gate.send(id1, id2, code, body);
    }
    std::vector<Packet> sent() { return gate.sent(); }

    // Past any fade.
    void settle() { host.advance(0.3); }
    void tap(const std::string& path) { ASSERT_TRUE(host.tapPath(path)) << path; }
    bool shown(const std::string& path) const {
        const engine::Node* node = host.find(path);
        return node && node->isVisibleInTree();
    }
    std::string textOf(const std::string& path) const {
        const auto* text = dynamic_cast<const engine::ui::Text*>(host.find(path));
        return text ? text->getString() : "<no text " + path + ">";
    }

    // The message box's text, or kNoBox while none is shown.
    std::string messageBox() const { return test_support::messageBoxText(host); }
    // A confirmation box shows Cancel next to OK.
    bool boxAsks() const { return shown("Message/BtnCancel"); }
    void answer(bool ok) { tap(ok ? "Message/BtnOK" : "Message/BtnCancel"); }
    void closeBox() {
        if (shown("Message/BtnClose"))
            tap("Message/BtnClose");
    }
    static std::string text(const char* key) { return Strings::instance().val(key); }

    engine::HeadlessHost host;
    test_support::ClientResources resources;
    test_support::FakeGate gate{host};
};

} // namespace welfare_test
