/*
 * Checks Utility's text helpers for splitting, removing, number parsing, chip amounts and portrait
 * paths, and then its calendar function. The helpers share no state, so each test stands alone and
 * works through a table of inputs. Most of the rows are edge cases: empty input, values at a
 * limit, and amounts just below and at a change of format.
 */
#include "core/Utility.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

TEST(UtilityText, SplitStringDropsEmptyPiecesAndAppends) {
    // The delimiter argument is a set of single characters, not a sequence. With an empty set the
    // whole text is one piece.
    const struct {
        const char* text;
        const char* delimiters;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a,,b", ",", {"a", "b"}},
        {",a,", ",", {"a"}},
        {"", ",", {}},
        {",,,", ",", {}},
        {"abc", "", {"abc"}},
        {" key = value ;", " =\t,;", {"key", "value"}},
        {"l1\r\n\r\nl2\nl3\r", "\r\n", {"l1", "l2", "l3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        // The vector starts with an entry to show that splitString() appends and leaves clearing
        // to the caller.
        std::vector<std::string> out = {"kept"};
        Utility::splitString(c.text, c.delimiters, out);
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(out, expected);
    }
}

TEST(UtilityText, RemoveCharsAndRemoveString) {
    std::string uid = " 12-34 -56";
    // removeChars() drops each listed character wherever it stands, while removeString() below
    // looks for the whole pattern.
    Utility::removeChars(uid, "- ");
    EXPECT_EQ(uid, "123456");

    // The search goes on from the place of the removal. In "aabb" the match at index 1 leaves
    // "ab", which starts at index 0 and is therefore not found. The comma in "receipt_1," keeps
    // that pattern from matching inside "receipt_12,".
    const struct {
        const char* text;
        const char* pattern;
        const char* rest;
    } cases[] = {
        {"aabb", "ab", "ab"}, // the occurrence that the removal joins starts before it
        {"abab", "ab", ""},
        {"xabyabz", "ab", "xyz"},
        {"receipt_1,receipt_12,receipt_1,", "receipt_1,", "receipt_12,"},
        {"abc", "", "abc"},
        {"", "ab", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " - " << c.pattern);
        std::string text = c.text;
        Utility::removeString(text, c.pattern);
        EXPECT_EQ(text, c.rest);
    }
}

TEST(UtilityText, NumbersReadLikeAtoiButSaturate) {
    // Leading spaces and a sign are accepted, reading stops at the first non-digit, and text
    // without a leading number gives 0. Values outside the range stop at the nearest limit, where
    // atoi would be undefined.
    const struct {
        const char* text;
        std::int32_t int32;
        std::int64_t int64;
    } cases[] = {
        {"37beta", 37, 37},
        {" 42", 42, 42},
        {"-7", -7, -7},
        {"", 0, 0},
        {"beta37", 0, 0},
        {"99999999999", std::numeric_limits<std::int32_t>::max(), 99999999999},
        {"-99999999999", std::numeric_limits<std::int32_t>::min(), -99999999999},
        {"99999999999999999999", std::numeric_limits<std::int32_t>::max(), kInt64Max},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utility::toInt32(c.text), c.int32);
        EXPECT_EQ(Utility::toInt64(c.text), c.int64);
    }
}

TEST(UtilityText, ChipAmountForms) {
    // The short form cuts to two decimals and drops trailing zeros: 1999 is 1.99K, not 2K, and
    // 1500 is 1.5K. Cutting also keeps 999999 at 999.99K. 1150 has to give 1.15K even though 1.15
    // has no exact binary form. Units continue as KB, MB and BB from 10^12 on.
    const struct {
        std::int64_t amount;
        const char *shortForm, *commas, *ge9, *dashes;
    } cases[] = {
        {0, "0", "0", "0", "0"},
        {999, "999", "999", "999", "999"},
        {1000, "1K", "1,000", "1,000", "1-000"},
        {1500, "1.5K", "1,500", "1,500", "1-500"},
        {1999, "1.99K", "1,999", "1,999", "1-999"},
        {2010, "2.01K", "2,010", "2,010", "2-010"},
        {1150, "1.15K", "1,150", "1,150", "1-150"},
        {999999, "999.99K", "999,999", "999,999", "999-999"},
        {1000000, "1M", "1,000,000", "1,000,000", "1-000-000"},
        {1234567, "1.23M", "1,234,567", "1,234,567", "1-234-567"},
        {99999999, "99.99M", "99,999,999", "99,999,999", "99-999-999"},
        {100000000, "100M", "100,000,000", "100M", "100-000-000"},
        {2500000000, "2.5B", "2,500,000,000", "2.5B", "2-500-000-000"},
        {1000000000000, "1KB", "1,000,000,000,000", "1KB", "1-000-000-000-000"},
        {1000000000000000, "1MB", "1,000,000,000,000,000", "1MB", "1-000-000-000-000-000"},
        {999999999999999999, "999.99MB", "999,999,999,999,999,999", "999.99MB", "999-999-999-999-999-999"},
        {1000000000000000000, "1BB", "1,000,000,000,000,000,000", "1BB", "1-000-000-000-000-000-000"},
        {kInt64Max, "9.22BB", "9,223,372,036,854,775,807", "9.22BB", "9-223-372-036-854-775-807"},
        {-1, "0", "--", "--", "--"},
        {kInt64Min, "0", "--", "--", "--"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(Utility::forShort(c.amount), c.shortForm);
        EXPECT_EQ(Utility::commaDivide(c.amount), c.commas);
        // This form keeps commas up to eight digits and turns short at nine: 99999999 is written
        // out, 100000000 becomes 100M. Negative amounts give "--" here, but "0" in the short form.
        EXPECT_EQ(Utility::forShortGE9(c.amount), c.ge9);
        EXPECT_EQ(Utility::dashDivide(c.amount), c.dashes);
    }
}

TEST(UtilityText, FacePath) {
    // Sex 1 selects the male pictures and other values the female ones. A face below 1 falls back
    // to 01, and numbers are padded to two digits.
    const struct {
        int sex, face;
        const char* path;
    } cases[] = {
        {1, 11, "GUI/Face/male01.png"}, {2, 3, "GUI/Face/female03.png"},  {1, 10, "GUI/Face/male10.png"},
        {1, 0, "GUI/Face/male01.png"},  {0, -4, "GUI/Face/female01.png"}, {7, 5, "GUI/Face/female05.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Utility::facePath(c.sex, c.face), c.path);
    }
}

// Noon keeps the moment well away from midnight, so a clock change cannot move it to another day.
// tm counts years from 1900 and months from 0, and tm_isdst = -1 lets mktime work out daylight
// saving itself.
std::time_t localNoon(int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

TEST(UtilityCalendar, DayOfMonthKnowsLeapYears) {
    // 2000 is a leap year because it divides by 400; 2100 divides by 100 but not by 400 and has 28
    // days in February. The month ends check that the last day still belongs to its own month.
    const struct {
        int year, month, day, daysInMonth;
    } cases[] = {
        {2024, 2, 29, 29}, {2023, 2, 1, 28},  {2000, 2, 15, 29},  {2100, 2, 15, 28},
        {2024, 1, 31, 31}, {2024, 4, 30, 30}, {2024, 12, 31, 31}, {2025, 9, 1, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        int day = 0, days = 0;
        Utility::dayOfMonth(localNoon(c.year, c.month, c.day), day, days);
        EXPECT_EQ(day, c.day);
        EXPECT_EQ(days, c.daysInMonth);
    }
}

} // namespace
