/*
 * Runs AndroidPlatformBridge against a real JVM, with the Java helper class and the shell behind
 * it chosen by each test. A test calls the bridge, then checks the answer or the fallback, that no
 * Java exception stays pending, and whether the calling thread is still attached. The shell is
 * state inside the one JVM of the process, so tests install the mode they need and the fixture
 * removes it afterwards.
 */
#include "AndroidPlatformBridge.h"
#include "JniEnvScope.h"
#include "TestJvm.h"
#include "TestShell.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

constexpr const char* kProduct = "com.tarvolinqueste.lumora.gold60";

class AndroidPlatformBridgeTest : public ::testing::Test {
protected:
    // Runs after a failed test too, so the next one does not inherit this one's shell mode.
    ~AndroidPlatformBridgeTest() override { TestShell::uninstall(); }

    // A bridge to the named class, found as the start hook finds the helper.
    static std::unique_ptr<AndroidPlatformBridge> bridgeTo(const char* className) {
        const TestJvm& jvm = TestJvm::get();
        const jclass helper = jvm.findClass(className);
        auto bridge = std::make_unique<AndroidPlatformBridge>(jvm.vm(), jvm.env(), helper);
        // The class is null in the missing-class case. Otherwise the local reference ends here,
        // while the bridge is still to be used, so the bridge cannot rely on it.
        if (helper)
            jvm.env()->DeleteLocalRef(helper);
        return bridge;
    }

    // GetEnv reports the state without attaching the thread: JNI_OK when attached, JNI_EDETACHED
    // when not.
    static jint threadState() {
        void* env = nullptr;
        return TestJvm::get().vm()->GetEnv(&env, JNI_VERSION_1_6);
    }

    TestJvm& jvm = TestJvm::get();
};

TEST_F(AndroidPlatformBridgeTest, EachCallReachesTheShellAndReturnsItsAnswer) {
    TestShell::install(TestShell::Mode::Answering);
    const auto bridge = bridgeTo(LUMORA_ANDROID_HELPER_CLASS);
    EXPECT_EQ(bridge->getDeviceID(), TestShell::kDeviceId);
    bridge->iabPurchase(kProduct, "77");
    EXPECT_EQ(TestShell::takePurchases(), std::vector<std::string>{std::string(kProduct) + "|77"});
    EXPECT_TRUE(bridge->shareFacebook());
}

TEST_F(AndroidPlatformBridgeTest, AHelperThatCannotAnswerGivesTheFallBacksAndLeavesNoException) {
    struct Case {
        const char* what;
        const char* helper;
        bool installShell;
        TestShell::Mode mode;
    };
    // The first three rows swap the helper class; the last two keep the real one and vary the
    // shell. Where installShell is false, the mode is not used.
    const Case cases[] = {
        {"missing class", "com/tarvolinqueste/lumora/NoSuchHelper", false, TestShell::Mode::Answering},
        {"missing methods", "com/tarvolinqueste/lumora/test/HelperWithoutMethods", false, TestShell::Mode::Answering},
        {"other signatures", "com/tarvolinqueste/lumora/test/HelperWithOtherSignatures", false,
         TestShell::Mode::Answering},
        {"throwing methods", LUMORA_ANDROID_HELPER_CLASS, true, TestShell::Mode::Throwing},
        {"no shell behind the helper", LUMORA_ANDROID_HELPER_CLASS, false, TestShell::Mode::Answering},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the throwing shell of the fourth row would still be there for the fifth,
        // which needs none.
        TestShell::uninstall();
        if (c.installShell)
            TestShell::install(c.mode);
        const auto bridge = bridgeTo(c.helper);
        EXPECT_EQ(bridge->getDeviceID(), AndroidPlatformBridge::kUnknownDeviceId);
        // Checked after each call, so that a failure names the call that caused it and the next
        // call starts with nothing pending.
        jvm.expectNoException("getDeviceID");
        bridge->iabPurchase(kProduct, "77");
        jvm.expectNoException("iabPurchase");
        EXPECT_FALSE(bridge->shareFacebook());
        jvm.expectNoException("shareFacebook");
        EXPECT_TRUE(TestShell::takePurchases().empty());
    }
}

TEST_F(AndroidPlatformBridgeTest, AfterAThrowingCallTheNextCallIsAnsweredAsUsual) {
    // One bridge serves both modes, so the second answer shows that the throwing call did not
    // spoil it.
    const auto bridge = bridgeTo(LUMORA_ANDROID_HELPER_CLASS);
    TestShell::install(TestShell::Mode::Throwing);
    EXPECT_EQ(bridge->getDeviceID(), AndroidPlatformBridge::kUnknownDeviceId);
    TestShell::install(TestShell::Mode::Answering);
    EXPECT_EQ(bridge->getDeviceID(), TestShell::kDeviceId);
}

TEST_F(AndroidPlatformBridgeTest, ANativeThreadIsAttachedOnlyForTheCall) {
    TestShell::install(TestShell::Mode::Answering);
    const auto bridge = bridgeTo(LUMORA_ANDROID_HELPER_CLASS);
    std::string id;
    // Both start at the value the test does not expect, so a thread that never wrote them fails
    // it.
    jint before = JNI_OK;
    jint after = JNI_OK;
    std::thread([&] {
        before = threadState();
        id = bridge->getDeviceID();
        after = threadState();
    }).join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_EQ(id, TestShell::kDeviceId);
    EXPECT_EQ(after, JNI_EDETACHED);
}

TEST_F(AndroidPlatformBridgeTest, AThreadThatAttachedItselfStaysAttached) {
    TestShell::install(TestShell::Mode::Answering);
    const auto bridge = bridgeTo(LUMORA_ANDROID_HELPER_CLASS);
    jint after = JNI_EDETACHED;
    std::string id;
    std::thread([&] {
        void* env = nullptr;
        // A failed ASSERT leaves only the lambda; id and after then keep their starting values,
        // and the checks after the join fail as well.
        ASSERT_EQ(jvm.vm()->AttachCurrentThread(&env, nullptr), JNI_OK);
        id = bridge->getDeviceID();
        after = threadState();
        // JNI requires a thread that attached itself to detach before it ends.
        jvm.vm()->DetachCurrentThread();
    }).join();
    EXPECT_EQ(id, TestShell::kDeviceId);
    EXPECT_EQ(after, JNI_OK);
}

} // namespace
