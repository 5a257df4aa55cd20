#include "engine/2d/ImageHeader.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace engine {

namespace {

constexpr std::array<uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

uint16_t bigEndian16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

bool readBytes(std::istream& in, uint8_t* out, std::streamsize count) {
    in.read(reinterpret_cast<char*>(out), count);
    return in.gcount() == count;
}

std::optional<ImageHeader::Dimensions> validated(uint32_t width, uint32_t height) {
    // Wider than this is no picture a phone could hold; treat it as a damaged header.
    constexpr uint32_t kLimit = 1u << 16;
    if (width == 0 || height == 0 || width > kLimit || height > kLimit)
        return std::nullopt;
    return ImageHeader::Dimensions{static_cast<int>(width), static_cast<int>(height)};
}

// Signature, then the IHDR chunk: length, type, width, height.
std::optional<ImageHeader::Dimensions> readPng(std::istream& in) {
    std::array<uint8_t, 16> chunk{};
    if (!readBytes(in, chunk.data(), chunk.size()))
        return std::nullopt;
    if (chunk[4] != 'I' || chunk[5] != 'H' || chunk[6] != 'D' || chunk[7] != 'R')
        return std::nullopt;
    return validated(bigEndian32(&chunk[8]), bigEndian32(&chunk[12]));
}

// Start-of-frame markers carry the size; C4 (Huffman tables), C8 and CC (arithmetic coding)
// share the range but are not frames.
bool isStartOfFrame(uint8_t marker) {
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

bool hasNoLength(uint8_t marker) { return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7); }

// Walks the segments after the start-of-image marker until a frame header.
std::optional<ImageHeader::Dimensions> readJpeg(std::istream& in) {
    for (;;) {
        uint8_t marker[2];
        if (!readBytes(in, marker, 2) || marker[0] != 0xff)
            return std::nullopt;
        while (marker[1] == 0xff) { // fill bytes
            if (!readBytes(in, &marker[1], 1))
                return std::nullopt;
        }
        if (hasNoLength(marker[1]))
            continue;
        if (marker[1] == 0xd9 || marker[1] == 0xda)
            return std::nullopt; // end, or scan data before any frame
        uint8_t lengthBytes[2];
        if (!readBytes(in, lengthBytes, 2))
            return std::nullopt;
        const uint16_t length = bigEndian16(lengthBytes);
        if (length < 2)
            return std::nullopt;
        if (isStartOfFrame(marker[1])) {
            uint8_t frame[5]; // precision, height, width
            if (length < 7 || !readBytes(in, frame, 5))
                return std::nullopt;
            return validated(bigEndian16(&frame[3]), bigEndian16(&frame[1]));
        }
        in.seekg(length - 2, std::ios::cur);
        if (!in)
            return std::nullopt;
    }
}

bool isJpegStart(const std::array<uint8_t, 8>& head) { return head[0] == 0xff && head[1] == 0xd8; }

} // namespace

bool ImageHeader::hasKnownSignature(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    std::array<uint8_t, 8> head{};
    if (!in || !readBytes(in, head.data(), 2))
        return false;
    return isJpegStart(head) || (readBytes(in, head.data() + 2, 6) && head == kPngSignature);
}

std::optional<ImageHeader::Dimensions> ImageHeader::readSize(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::array<uint8_t, 8> head{};
    if (!readBytes(in, head.data(), 2))
        return std::nullopt;
    if (isJpegStart(head))
        return readJpeg(in);
    if (!readBytes(in, head.data() + 2, 6) || head != kPngSignature)
        return std::nullopt;
    return readPng(in);
}

} // namespace engine
