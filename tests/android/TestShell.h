#pragma once

#include <string>
#include <vector>

// The C++ end of the test shell (TestServices.java) behind the Java helper.
class TestShell {
public:
    static constexpr const char* kDeviceId = "android-test-device";

    enum class Mode { Answering, Throwing };
    static void install(Mode mode);
    static void uninstall();

    // Each purchase asked for since the last call, as "product|payload".
    static std::vector<std::string> takePurchases();
    // The helper's callback from the calling thread, as a store that answers at once.
    static void answerHere(const std::string& message);
    // The helper's callback from a Java thread of its own, each message in turn; returns once
    // all were delivered.
    static void answerFromThread(const std::vector<std::string>& messages);

private:
    static constexpr const char* kClass = "com/tarvolinqueste/lumora/test/TestServices";

    static void callVoid(const char* method, const char* signature, ...);
};
