/*
 * Splits and strips strings, parses integers and formats chip amounts for display. The formatters
 * come in two families: groupThousands writes every digit with a separator between groups, while
 * forShort cuts the amount to two decimals and a magnitude suffix. forShortGE9 picks between the
 * two by size.
 */
#include "common/TextUtil.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace common {

namespace {

// "1.50" -> "1.5", "2.00" -> "2"
std::string twoDecimalsTrimmed(std::int64_t whole, std::int64_t hundredths) {
    // Expects hundredths in 0..99, which also keeps the text within the four-byte buffer. The
    // padding matters: 5 must become ".05", not ".5". As 0 has already returned, at most one
    // trailing zero is left to drop.
    std::string text = std::to_string(whole);
    if (hundredths == 0)
        return text;
    char decimals[4];
    std::snprintf(decimals, sizeof decimals, "%02d", static_cast<int>(hundredths));
    text += '.';
    text += decimals;
    if (text.back() == '0')
        text.pop_back();
    return text;
}

// The letters repeat past a billion: 3 gives "B", 4 gives "KB", 5 gives "MB" and 6 gives "BB".
std::string magnitudeSuffix(int thousands) {
    static const char* const kUnits[3] = {"", "K", "M"};
    return kUnits[thousands % 3] + std::string(thousands / 3, 'B');
}

} // namespace

void TextUtil::splitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& out) {
    auto start = text.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        const auto end = text.find_first_of(delimiters, start);
        // For the last piece end is npos; the length is then cut off at the end of the text, and
        // the next search from npos finds nothing, which ends the loop.
        out.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(delimiters, end);
    }
}

void TextUtil::removeChars(std::string& text, const std::string& chars) {
    std::erase_if(text, [&chars](char c) { return chars.find(c) != std::string::npos; });
}

void TextUtil::removeString(std::string& text, const std::string& pattern) {
    // An empty pattern is found at every position and erases nothing, so the loop below would
    // never end.
    if (pattern.empty())
        return;
    auto at = text.find(pattern);
    while (at != std::string::npos) {
        text.erase(at, pattern.size());
        at = text.find(pattern, at);
    }
}

std::int32_t TextUtil::toInt32(const std::string& text) {
    // Parsing in 64 bits first lets an oversized number be clamped to the 32-bit limit instead of
    // wrapping.
    const std::int64_t value = toInt64(text);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int64_t TextUtil::toInt64(const std::string& text) {
    // strtoll saturates on overflow where atoll would be undefined.
    return std::strtoll(text.c_str(), nullptr, 10);
}

std::string TextUtil::groupThousands(std::int64_t amount, const char* separator) {
    if (amount < 0)
        return "--";
    std::string groups;
    // Peels three digits at a time off the low end: 1234005 gives ",005", then ",234", and the
    // remaining 1 goes in front. Without the zero padding the last group would read ",5".
    while (amount > 999) {
        char group[8];
        std::snprintf(group, sizeof group, "%03d", static_cast<int>(amount % 1000));
        groups.insert(0, separator + std::string(group));
        amount /= 1000;
    }
    return std::to_string(amount) + groups;
}

std::string TextUtil::commaDivide(std::int64_t amount) { return groupThousands(amount, ","); }

std::string TextUtil::dashDivide(std::int64_t amount) { return groupThousands(amount, "-"); }

std::string TextUtil::forShort(std::int64_t amount) {
    if (amount < 0)
        return "0";
    // Integer arithmetic: cutting a double at two decimals turns 2010 into "2K".
    int thousands = 0;
    std::int64_t unit = 1;
    // Dividing the amount, rather than multiplying the unit ahead of the test, keeps unit from
    // overflowing even at the largest 64-bit amount.
    while (amount / unit >= 1000) {
        unit *= 1000;
        ++thousands;
    }
    // Below 1000 there are no decimals, and unit / 100 would be a division by zero. For 2010 the
    // unit is 1000, the remainder 10 and the result 1, giving "2.01K". Decimals are cut, not
    // rounded: 1999 gives "1.99K".
    const std::int64_t hundredths = unit == 1 ? 0 : amount % unit / (unit / 100);
    return twoDecimalsTrimmed(amount / unit, hundredths) + magnitudeSuffix(thousands);
}

std::string TextUtil::forShortGE9(std::int64_t amount) {
    // Nine digits is where shortening starts: 99999999 stays "99,999,999", 100000000 becomes
    // "100M".
    return amount >= 100000000 ? forShort(amount) : commaDivide(amount);
}

} // namespace common
