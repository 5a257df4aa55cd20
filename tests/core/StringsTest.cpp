/*
 * Checks how Strings picks one language column from a tab-separated table, which rows it skips and
 * which problems it reports. Texts come from fixture files through load() or directly through
 * loadFromText(). Several tests load twice, because the current language and the stored texts can
 * change independently: a load that finds no usable texts still switches the language.
 */
#include "core/Strings.h"
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kFixtures = LUMORA_TEST_ROOT "/fixtures/core";

void useFolder(const std::string& folder) { engine::FileUtils::getInstance().setSearchPaths({folder}); }

TEST(StringsFile, RowRules) {
    // Both languages are read from the same file. A row with fewer cells than the header is
    // dropped as a whole, so missing_cn is empty in English too.
    const struct {
        const char* key;
        const char* en;
        const char* cn;
    } cases[] = {
        {"hello", "Hello", "你好"},
        {"dup", "Two", "二"},    // a later row overwrites
        {"extra", "More", "多"}, // cells beyond the header are ignored
        {"missing_cn", "", ""},  // an empty cell leaves the row short
        {"//comment", "", ""},
        {"  // indented", "Indented", "缩进"}, // not a comment
        {"key", "", ""},                       // the header is no row
        {"absent", "", ""},
    };
    useFolder(kFixtures + "/strings");
    Strings en;
    en.load("en");
    Strings cn;
    cn.load("cn");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(en.val(c.key), c.en);
        EXPECT_EQ(cn.val(c.key), c.cn);
    }
}

TEST(StringsFile, ProblemsNameTheLineAsAnEditorCountsIt) {
    const struct {
        const char* text;
        const char* language;
        std::vector<std::string> problems;
    } cases[] = {
        {"key\ten\tcn\nhello\tHello\t\xE4\xBD\xA0\xE5\xA5\xBD\r\n", "cn", {}},
        {"", "en", {"empty"}},
        {"key\ten\tcn\n", "en", {"a header row and no texts"}},
        {"key\ten\nhello\tHello\n", "cn", {"line 1: the header row has no column \"cn\""}},
        {"key\ten\tcn\nhello\tHello\tHi\n\n// note\nbroken\tBroken\n",
         "en",
         {"line 5: 2 of the header's 3 tab-separated cells"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Strings strings;
        strings.loadFromText(c.language, c.text);
        EXPECT_EQ(strings.problems(), c.problems);
    }
}

// "fr" has no column, so the English texts stay while getLanguage() already says "fr". Loading
// "cn" afterwards still works as usual.
TEST(StringsFile, UnknownLanguageKeepsTheTextsButBecomesCurrent) {
    useFolder(kFixtures + "/strings");
    Strings strings;
    strings.load("en");
    strings.load("fr");
    EXPECT_EQ(strings.getLanguage(), "fr");
    EXPECT_EQ(strings.val("hello"), "Hello");

    strings.load("cn");
    EXPECT_EQ(strings.val("hello"), "你好");
}

// load() returns early when the language is already current. The fixture has "Hello" for this key,
// so the unchanged "From text" shows that no file was read.
TEST(StringsFile, TheCurrentLanguageIsNotReadAgain) {
    Strings strings;
    strings.loadFromText("en", "key\ten\nhello\tFrom text\n");
    useFolder(kFixtures + "/strings");
    strings.load("en");
    EXPECT_EQ(strings.val("hello"), "From text");
}

TEST(StringsFile, MissingOrHeaderOnlyFileKeepsTheTexts) {
    // The first folder has its string files one level further down, so load() finds none there.
    const std::string folders[] = {kFixtures, kFixtures + "/strings-header-only"};
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        Strings strings;
        strings.loadFromText("en", "key\ten\nhello\tOld\n");
        useFolder(folder);
        strings.load("cn");
        EXPECT_EQ(strings.getLanguage(), "cn");
        EXPECT_EQ(strings.val("hello"), "Old");
    }
}

TEST(StringsFile, LanguageIsLookedUpAfterTheKeyColumn) {
    Strings strings;
    strings.loadFromText("en", "key\ten\nhello\tHello\n");
    // If the first column could match, this load would replace the text with the key itself,
    // "hello".
    strings.loadFromText("key", "key\ten\nhello\tHello\n");
    EXPECT_EQ(strings.val("hello"), "Hello") << "the key column is no language";
}

} // namespace
