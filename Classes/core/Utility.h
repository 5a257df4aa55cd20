#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// Text, number, checksum and calendar helpers shared by the whole client, and the native end
// of the platform bridge.
class Utility {
public:
    // In-app billing result: success, purchase data and signature (both null on failure).
    using IabConsumeCallback = void (*)(bool success, const char* data, const char* signature);

    // Appends the pieces of text between runs of delimiter characters; never empty pieces,
    // and out is not cleared first.
    static void splitString(const std::string& text, const std::string& delimiters,
                            std::vector<std::string>& out);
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

    // Today's day of the month and the length of the current month, in local time.
    static void dayOfMonth(int& day, int& daysInMonth);
    static void dayOfMonth(std::time_t when, int& day, int& daysInMonth);

    static std::uint8_t crc8(const void* data, std::size_t length);
    static std::uint32_t checkSum(const void* data, std::size_t length);
    static std::uint32_t checkSum(const std::string& text);
    // Reflected CRC-32 table, except entry 0: a deployment constant that the receipt
    // checksums depend on.
    static const std::array<std::uint32_t, 256> crc_32_tab;

    static std::string facePath(int sex, int face);

    static std::string deviceID();
    static void iabPurchase(const std::string& productId, const std::string& payload,
                            IabConsumeCallback callback);
    static bool shareFacebookAndroid();
    // The one message entry from the platform side: "name:arg,arg".
    static void onJavaCallback(const std::string& message);

    // Kept after each result, so a later result reaches the last callback set.
    static inline IabConsumeCallback _iabConsumeCallback = nullptr;

private:
    static std::string groupThousands(std::int64_t amount, const char* separator);
    static void reportIabResult(const std::vector<std::string>& arguments);
};
