/*
 * Computes the 8-bit checksum bit by bit and the 32-bit one through kCrcTable; both start from all
 * ones and skip a final inversion, so empty input yields 0xFF and 0xFFFFFFFF.
 */
#include "common/Checksum.h"

namespace common {

std::uint8_t Checksum::crc8(const void* data, std::size_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    unsigned r = 0xFF;
    for (std::size_t i = 0; i < length; ++i) {
        r ^= bytes[i];
        // Low bit first: 0xE0 is the reflected polynomial, and r stays within 8 bits.
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 1) ? (r >> 1) ^ 0xE0 : r >> 1;
    }
    return static_cast<std::uint8_t>(r);
}

std::uint32_t Checksum::checkSum(const void* data, std::size_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint32_t h = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i)
        h = (h >> 8) ^ kCrcTable[(bytes[i] ^ h) & 0xFF];
    return h;
}

std::uint32_t Checksum::checkSum(const std::string& text) { return checkSum(text.data(), text.size()); }

} // namespace common
