/*
 * Checks what the start hook leaves behind: the application object, the platform bridge, one log
 * line, and a device id that travels through that bridge. TestJvm::get() has to come first,
 * because its constructor runs the hook.
 */
#include "AndroidStartHook.h"
#include "AndroidPlatformBridge.h"
#include "TestJvm.h"
#include "TestShell.h"

#include "core/GameApp.h"
#include "core/Utility.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts matches that do not overlap, as the search resumes behind each one. The line must not be
// empty, or the search would not advance.
int occurrences(const std::string& text, const std::string& line) {
    int count = 0;
    for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
        ++count;
    return count;
}

TEST(AndroidStartHook, LoadingTheLibraryMakesTheAppConnectsTheHelperAndWritesOneLine) {
    const TestJvm& jvm = TestJvm::get();
    EXPECT_NE(dynamic_cast<GameApp*>(engine::Application::getInstance()), nullptr);
    EXPECT_NE(dynamic_cast<AndroidPlatformBridge*>(PlatformBridge::instance()), nullptr);
    EXPECT_EQ(occurrences(jvm.startLog(),
                          std::string(AndroidStartHook::kLogTag) + ": " + AndroidStartHook::kLoadedLine + "\n"),
              1)
        << jvm.startLog();

    TestShell::install(TestShell::Mode::Answering);
    EXPECT_EQ(Utility::deviceID(), TestShell::kDeviceId);
    TestShell::uninstall();
    EXPECT_EQ(Utility::deviceID(), AndroidPlatformBridge::kUnknownDeviceId);
}

} // namespace
