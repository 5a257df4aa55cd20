#include "LoginTestSupport.h"
#include "common/ResultCodes.h"

#include "core/GameApp.h"

namespace login_test {
namespace {

// The shipped configuration names the same login server as the fixture.
TEST_F(LoginTest, StartUpEndsInALoginThatStartsByItselfWithThePreHandlersInPlace) {
    Net::instance().setConnectionEvents({});
    GameApp app;
    app.applicationDidFinishLaunching();
    host.advance(3.1);
    EXPECT_EQ(runningScene(), "SceneLogin");
    const auto sent = received(kLogin);
    ASSERT_EQ(sent.size(), 1u) << "the login connection's events reach the login scene";
    EXPECT_EQ(sent[0].head.code, common::code::kDeviceLogin);
    EXPECT_EQ(Net::instance().preHandlerCount(), PreHandlers::kCount);
}

} // namespace
} // namespace login_test
