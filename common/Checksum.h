#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#ifndef LUMORA_CRC_TABLE_SEED
#error "LUMORA_CRC_TABLE_SEED must come from the build settings"
#endif

namespace common {

// The checksums of the wire: an 8-bit one, and the 32-bit receipt checksum that the device stores
// and the server verifies.
class Checksum {
public:
    static std::uint8_t crc8(const void* data, std::size_t length);
    static std::uint32_t checkSum(const void* data, std::size_t length);
    static std::uint32_t checkSum(const std::string& text);

    // Reflected CRC-32 table, except entry 0: a deployment constant that the receipt
    // checksums depend on.
    static constexpr std::array<std::uint32_t, 256> makeTable() {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t i = 0; i < table.size(); ++i) {
            std::uint32_t c = i;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        table[0] = static_cast<std::uint32_t>(kSeed);
        return table;
    }

private:
    static constexpr unsigned long long kSeed = LUMORA_CRC_TABLE_SEED;
    static_assert(kSeed != 0 && kSeed <= 0xFFFFFFFFull, "LUMORA_CRC_TABLE_SEED must be a non-zero 32-bit value");
};

// Constant-initialised, so it is ready before any other static needs it.
inline constexpr std::array<std::uint32_t, 256> kCrcTable = Checksum::makeTable();

} // namespace common
