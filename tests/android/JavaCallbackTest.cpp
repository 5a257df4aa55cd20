/*
 * Follows a store answer from Java to Utility::_iabConsumeCallback, and checks the text conversion
 * it depends on. An answer on the main thread is handled within the call, while one from another
 * thread waits for host.frame(). recordAnswer gathers the results in a list that the fixture
 * clears before each test.
 */
#include "JavaStrings.h"
#include "TestJvm.h"
#include "TestShell.h"

#include "core/Utility.h"
#include "engine/testing/HeadlessHost.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The optionals keep a missing text apart from an empty one: a null pointer becomes nullopt.
struct BillingAnswer {
    bool success;
    std::optional<std::string> data;
    std::optional<std::string> signature;

    bool operator==(const BillingAnswer&) const = default;
};

std::vector<BillingAnswer> answers;

// Copies the texts, so the list does not depend on the pointers after the call.
void recordAnswer(bool success, const char* data, const char* signature) {
    auto text = [](const char* value) { return value ? std::optional<std::string>(value) : std::nullopt; };
    answers.push_back({success, text(data), text(signature)});
}

class JavaCallbackTest : public ::testing::Test {
protected:
    JavaCallbackTest() {
        TestJvm::get();
        answers.clear();
        Utility::_iabConsumeCallback = &recordAnswer;
    }
    ~JavaCallbackTest() override { Utility::_iabConsumeCallback = nullptr; }

    engine::HeadlessHost host;
};

TEST_F(JavaCallbackTest, AnAnswerOnTheMainThreadIsHandledAtOnce) {
    TestShell::answerHere("iabResult:data,signature");
    EXPECT_EQ(answers, (std::vector<BillingAnswer>{{true, "data", "signature"}}));
    // An empty queue shows that the answer was handled directly, not posted for later.
    EXPECT_EQ(host.director().getTaskQueue().pending(), 0u);
}

TEST_F(JavaCallbackTest, AnswersFromABillingThreadWaitForTheNextFrameAndKeepTheirOrder) {
    // Four messages give three answers, because "ignored" lacks the iabResult: prefix. The call
    // returns after delivery, so an empty list afterwards means held back, not late.
    TestShell::answerFromThread({"iabResult:first,one", "iabResult:false", "ignored", "iabResult:third"});
    EXPECT_TRUE(answers.empty()) << "handled off the main thread";
    host.frame();
    const std::vector<BillingAnswer> expected = {
        {true, "first", "one"},
        {false, std::nullopt, std::nullopt},
        {true, "third", std::nullopt},
    };
    EXPECT_EQ(answers, expected);
}

TEST_F(JavaCallbackTest, TextOutsideAsciiArrivesAsUtf8) {
    TestShell::answerHere("iabResult:数据🃏,签名");
    EXPECT_EQ(answers, (std::vector<BillingAnswer>{{true, "数据🃏", "签名"}}));
}

TEST(JavaStrings, TextsKeepTheirCharactersThroughJava) {
    JNIEnv* env = TestJvm::get().env();
    struct Case {
        std::string utf8;
        jsize javaLength;
        std::string back;
    };
    // Java lengths count UTF-16 units: the card takes a surrogate pair, so 2, the same as two
    // Chinese characters. The embedded zero survives because the string is built with its length
    // of 3. Malformed input becomes one replacement character, even for the three bytes of an
    // encoded surrogate.
    const Case cases[] = {
        {"", 0, ""},
        {"iabResult:false", 15, "iabResult:false"},
        {"中文", 2, "中文"},
        {"🃏", 2, "🃏"},
        {std::string("a\0b", 3), 3, std::string("a\0b", 3)},
        {"\xff", 1, "\uFFFD"},
        {"\xc3", 1, "\uFFFD"},
        {"\xed\xa0\x80", 1, "\uFFFD"},
    };
    for (const Case& c : cases) {
        const jstring text = JavaStrings::fromUtf8(env, c.utf8);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(env->GetStringLength(text), c.javaLength) << c.back;
        EXPECT_EQ(JavaStrings::toUtf8(env, text), c.back);
        env->DeleteLocalRef(text);
    }
    EXPECT_EQ(JavaStrings::toUtf8(env, nullptr), "");
}

} // namespace
