/*
 * Plays a purchase from the taps in the shop to the packet at the fake gate. The shell records
 * what reaches Java, a Java thread gives the answer, and host.frame() lets the main thread handle
 * it. The loading indicator over the shop window shows whether a purchase is still awaited.
 */
#include "ClientPackets.h"
#include "ClientResources.h"
#include "FakeGate.h"
#include "LoggedInPlayerTest.h"
#include "MessageBox.h"
#include "SettingsStore.h"
#include "TestJvm.h"
#include "TestShell.h"

#include "PB/message.pb.h"
#include "core/Loading.h"
#include "core/Utility.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "windows/ShopWindow.h"

#include "engine/testing/HeadlessHost.h"

#include <gtest/gtest.h>

namespace {

// A logged-in player (uid 77) with the shop open, buying gold through the Java helper, with
// the bridge the start hook installed.
class ShopBillingTest : public test_support::LoggedInPlayerTest {
protected:
    ShopBillingTest() {
        TestJvm::get();
        TestShell::install(TestShell::Mode::Answering);
        // The scene runs before the shop opens, and the shop gets 0.3 seconds of frames before the
        // first tap.
        host.run(scene);
        ShopWindow::show();
        host.advance(0.3);
    }
    // Puts back state that outlives the fixture, in case a test ended during a wait. The members,
    // host included, still exist while this body runs.
    ~ShopBillingTest() override {
        Loading::hide(nullptr);
        engine::Director::getInstance().getEventDispatcher().setEnabled(true);
        Utility::_iabConsumeCallback = nullptr;
        TestShell::uninstall();
    }

    void buyGold300() {
        tap("BtnGold");
        tap("Gold/Item02");
        tap("Message/BtnOK");
    }
    // ASSERT_TRUE leaves only this function, so after a failed tap the remaining taps of
    // buyGold300 still run, each reporting its own path.
    void tap(const char* path) { ASSERT_TRUE(host.tapPath(path)) << path; }
    bool waiting() const { return Loading::get(ShopWindow::instance()) != nullptr; }

    // Declared before gate, which is built on it.
    engine::HeadlessHost host;
    test_support::SettingsStore store{"lumora-android-shop"};
    test_support::ClientResources resources;
    test_support::FakeGate gate{host};
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
};

TEST_F(ShopBillingTest, APurchaseGoesToJavaAndItsAnswerFromTheBillingThreadReachesTheServer) {
    buyGold300();
    // The payload behind the bar is the player's uid.
    EXPECT_EQ(TestShell::takePurchases(), std::vector<std::string>{"com.tarvolinqueste.lumora.gold300|77"});
    EXPECT_TRUE(waiting());

    TestShell::answerFromThread({"iabResult:purchase-token,signature"});
    EXPECT_TRUE(gate.sent().empty()) << "nothing happens off the main thread";
    host.frame();
    EXPECT_FALSE(waiting());
    const auto packets = gate.sent();
    // Stops here on a wrong count, since packets[0] is read next.
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].head.id1, ID1_CG_SHOP);
    EXPECT_EQ(packets[0].head.id2, ID2_C2G_GOOGLE_IAB);
    EXPECT_EQ(packets[0].as<msg_c2g_google_iab>().productid(), "purchase-token");
}

TEST_F(ShopBillingTest, AFailedPurchaseOnlyEndsTheWait) {
    struct Case {
        const char* what;
        bool shell;
        bool answerFalse;
    };
    const Case cases[] = {
        {"the store says no", true, true},
        {"no store behind the helper", false, false},
    };
    // The shell is not installed again between rows, so a row without it must come last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.shell)
            TestShell::uninstall();
        buyGold300();
        if (c.answerFalse)
            TestShell::answerFromThread({"iabResult:false"});
        // In the second row no answer is sent at all; the wait must end because the call into Java
        // failed.
        host.frame();
        EXPECT_FALSE(waiting());
        EXPECT_TRUE(gate.sent().empty());
        EXPECT_EQ(test_support::messageBoxText(host), test_support::kNoBox);
    }
}

} // namespace
