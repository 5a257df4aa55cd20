#include "core/Achievements.h"
#include "core/Items.h"
#include "core/Strings.h"
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// The shipped strings table against the keys that the client asks for: the fixed list of
// keys, the keys built from the catalogues, and every literal key in the client sources.
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> fixedKeys() {
    std::istringstream lines(readFile(LUMORA_TEST_ROOT "/fixtures/strings/keys.txt"));
    std::vector<std::string> keys;
    for (std::string key; lines >> key;)
        keys.push_back(key);
    return keys;
}

// Names and conditions of every achievement level, names and descriptions of every item.
std::vector<std::string> catalogueKeys() {
    Items items;
    items.load();
    Achievements achievements;
    achievements.load();
    std::vector<std::string> keys;
    for (const auto& [id, item] : items.items()) {
        keys.push_back("gi_name_" + std::to_string(id));
        keys.push_back("gi_desc_" + std::to_string(id));
    }
    std::map<std::int32_t, Achievement> firstLevels;
    achievements.getAll(firstLevels);
    for (const auto& [pair, first] : firstLevels) {
        for (int level = 1; level <= achievements.count(first.type, first.subType); ++level) {
            const auto key = std::to_string(Achievements::key(first.type, first.subType, level));
            keys.push_back("achi_name_" + key);
            keys.push_back("achi_cond_" + key);
        }
    }
    return keys;
}

// Moves past `token`, after any blanks before it.
bool take(const std::string& source, std::size_t& at, std::string_view token) {
    while (at < source.size() && std::isspace(static_cast<unsigned char>(source[at])))
        ++at;
    if (source.compare(at, token.size(), token) != 0)
        return false;
    at += token.size();
    return true;
}

// A string literal without escapes; anything else is not a literal key.
bool takeLiteral(const std::string& source, std::size_t& at, std::string& out) {
    if (!take(source, at, "\""))
        return false;
    const auto end = source.find_first_of("\"\\", at);
    if (end == std::string::npos || source[end] != '"')
        return false;
    out = source.substr(at, end - at);
    at = end + 1;
    return true;
}

// Literal keys handed to the strings table, or to the wrappers and the message box that look
// keys up there.
std::set<std::string> literalKeysIn(const std::string& source) {
    static const std::vector<std::vector<std::string_view>> calls = {
        {"Strings", "::", "instance", "(", ")", ".", "val"}, {"setLocalString"}, {"setHint"}, {"showKey"}};
    std::set<std::string> keys;
    for (const auto& call : calls) {
        for (auto start = source.find(call[0]); start != std::string::npos; start = source.find(call[0], start + 1)) {
            std::size_t at = start;
            std::string key;
            const bool isCall =
                std::all_of(call.begin(), call.end(), [&](std::string_view token) { return take(source, at, token); });
            if (isCall && take(source, at, "(") && takeLiteral(source, at, key) &&
                (take(source, at, ")") || take(source, at, ",")))
                keys.insert(key);
        }
    }
    return keys;
}

class ShippedStrings : public testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setSearchPaths({LUMORA_RES_ROOT});
        en.load("en");
        cn.load("cn");
    }

    void expectTranslated(const std::string& key) {
        SCOPED_TRACE(key);
        const std::string& english = en.val(key);
        const std::string& chinese = cn.val(key);
        EXPECT_FALSE(english.empty());
        EXPECT_FALSE(chinese.empty());
        EXPECT_NE(english, key);
        EXPECT_NE(chinese, key);
        EXPECT_NE(english, chinese) << "both columns hold the same text";
        // Screens join texts with numbers themselves, and the shoe counter even uses its text
        // as the head of a format: a text with a conversion of its own would garble or crash.
        EXPECT_EQ(english.find('%'), std::string::npos);
        EXPECT_EQ(chinese.find('%'), std::string::npos);
    }

    Strings en;
    Strings cn;
};

TEST_F(ShippedStrings, EveryKnownKeyIsTranslated) {
    const auto keys = fixedKeys();
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys)
        expectTranslated(key);
}

TEST_F(ShippedStrings, EveryCatalogueEntryIsTranslated) {
    const auto keys = catalogueKeys();
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys)
        expectTranslated(key);
}

TEST_F(ShippedStrings, EveryKeyTheSourcesAskForIsTranslated) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(LUMORA_SOURCE_ROOT)) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        ++files;
        for (const std::string& key : literalKeysIn(readFile(entry.path()))) {
            SCOPED_TRACE(entry.path().string());
            expectTranslated(key);
        }
    }
    EXPECT_GT(files, 0) << "the source folder was not found";
}

TEST(LiteralKeyScan, FindsTheKeysOfEveryCallForm) {
    const struct {
        const char* source;
        std::set<std::string> keys;
    } cases[] = {
        {R"(label->setString(Strings::instance().val("room_enter_full"));)", {"room_enter_full"}},
        {"auto& t = Strings::instance()\n        .val( \"th_fold\" );", {"th_fold"}},
        {R"(_title.setLocalString("slots_lines"); _input.setHint("room_hint_chat");)",
         {"slots_lines", "room_hint_chat"}},
        {R"(MessageWindow::showKey("shop_buy_success"); MessageWindow::showKey("room_leave_confirm", [](bool) {});)",
         {"shop_buy_success", "room_leave_confirm"}},
        {R"(Strings::instance().val(key); Strings::instance().val("a" + b);)", {}},
        {R"(Config::instance().val("ServerIP");)", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(literalKeysIn(c.source), c.keys);
    }
}

} // namespace
