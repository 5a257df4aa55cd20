/*
 * Compares Utility's checksums with known results and with a second implementation written here.
 * The reference builds its own table bit by bit, swaps in the configured entry 0 and folds the
 * text through it, so an error in the production table or loop shows up as a difference.
 */
#include "core/Utility.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

// Bit by bit over the reflected polynomial, without a table.
std::uint32_t crcOfByte(std::uint32_t byte) {
    // In the loop, 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the
    // polynomial is applied without a branch.
    std::uint32_t crc = byte;
    for (int bit = 0; bit < 8; ++bit)
        crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    return crc;
}

std::array<std::uint32_t, 256> referenceTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i)
        table[i] = crcOfByte(i);
    // The calculation gives 0 for byte 0; the build's configured value takes its place. Both sides
    // must use the same value, or checksums that index this entry differ.
    table[0] = LUMORA_CRC_TABLE_SEED;
    return table;
}

std::uint32_t referenceCheckSum(const std::string& text) {
    static const auto table = referenceTable();
    std::uint32_t h = 0xFFFFFFFFu;
    // Reading bytes as unsigned keeps values from 0x80 up from being sign-extended where char is
    // signed.
    for (const unsigned char byte : text)
        h = table[(h ^ byte) & 0xFFu] ^ (h >> 8);
    return h;
}

TEST(UtilityChecksum, Crc8IsTheRohcVariant) {
    EXPECT_EQ(Utility::crc8("123456789", 9), 0xD0);
    // With no input the initial value comes back unchanged.
    EXPECT_EQ(Utility::crc8("", 0), 0xFF);
}

TEST(UtilityChecksum, TableIsTheReflectedCrc32WithTheConfiguredEntryZero) {
    EXPECT_EQ(Utility::crc_32_tab, referenceTable());
    EXPECT_NE(Utility::crc_32_tab[0], 0u);
}

TEST(UtilityChecksum, CheckSumHasNoFinalInversion) {
    // These bytes never index entry 0: the standard CRC-32 0xCBF43926, not inverted.
    EXPECT_EQ(Utility::checkSum("123456789"), 0x340BC6D9u);
    // 0xFF against the initial value indexes entry 0 at once.
    EXPECT_EQ(Utility::checkSum("\xFF"), 0x00FFFFFFu ^ std::uint32_t{LUMORA_CRC_TABLE_SEED});
}

TEST(UtilityChecksum, CheckSumMatchesTheReference) {
    // Strings with zero bytes are built with an explicit length, since a plain literal would end
    // at the first one.
    const std::string texts[] = {
        "",
        std::string(1, '\0'),
        std::string("\0\0\xFF\x01", 4),
        "{\"receipt-data\":\"MIIT0gYJKoZIhvcNAQcCoIITwzCCE78CAQExCzAJBgUrDgMCGgUAMIIDcwYJ\"}",
        std::string(1000, '\xA5'),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text.substr(0, 16)));
        EXPECT_EQ(Utility::checkSum(text), referenceCheckSum(text));
        EXPECT_EQ(Utility::checkSum(text.data(), text.size()), referenceCheckSum(text));
    }
}

} // namespace
