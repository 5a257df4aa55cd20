#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace common {

// The text and number rules both programs read and write the catalogues and chip amounts by.
class TextUtil {
public:
    // Appends the pieces of text between runs of delimiter characters; never empty pieces,
    // and out is not cleared first.
    static void splitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& out);
    static void removeChars(std::string& text, const std::string& chars);
    // Scanning resumes at the place of each removal, so an occurrence that the removal joins
    // together and that starts before that place stays.
    static void removeString(std::string& text, const std::string& pattern);

    // Leading decimal number in the manner of atoi, saturated at the type's limits.
    static std::int32_t toInt32(const std::string& text);
    static std::int64_t toInt64(const std::string& text);

    static std::string commaDivide(std::int64_t amount);
    static std::string dashDivide(std::int64_t amount);
    static std::string forShort(std::int64_t amount);
    static std::string forShortGE9(std::int64_t amount);

private:
    static std::string groupThousands(std::int64_t amount, const char* separator);
};

} // namespace common
