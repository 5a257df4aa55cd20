/*
 * Stateless checks on text, each a pass over the bytes. Plain text builds on the UTF-8 check,
 * which walks from one sequence to the next by the length the decoder returns. The e-mail check
 * narrows the device id check, so it inherits the ban on spaces, control characters and non-ASCII
 * bytes.
 */
#include "server/core/TextRules.h"

#include <cstdint>

namespace server {

namespace {

constexpr std::size_t kMaxDeviceId = 128;
constexpr std::size_t kMaxEmail = 64;

// The length of the UTF-8 sequence that starts at text[at], or 0 when it is not well formed
// (overlong forms, surrogates and code points above U+10FFFF included).
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    // char may be signed; without the cast a byte such as 0xE2 could be negative and pass as ASCII
    // below.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    std::uint32_t point = 0;
    // 0xC0 and 0xC1 could only start overlong forms, so they are left out here and the overlong
    // test below needs no case for two bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
    } else {
        return 0;
    }
    // Keeps the loop below from reading past the end when the text stops in mid-sequence.
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        point = (point << 6) | (byte(at + i) & 0x3F);
    }
    // E0 80 80 decodes to 0, which is below 0x800 and so overlong; F4 90 80 80 decodes to 0x110000
    // and fails the upper limit.
    const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    return overlong || surrogate || point > 0x10FFFF ? 0 : length;
}

} // namespace

bool TextRules::isValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

bool TextRules::isPlainText(std::string_view text, std::size_t maxBytes) {
    if (text.size() > maxBytes || !isValidUtf8(text))
        return false;
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

bool TextRules::isDeviceId(std::string_view text) {
    if (text.empty() || text.size() > kMaxDeviceId)
        return false;
    for (const char c : text) {
        // Bytes from 0x80 up fail either way: as negative numbers on the left where char is
        // signed, on the right where it is not.
        if (c <= 0x20 || c >= 0x7F)
            return false;
    }
    return true;
}

bool TextRules::looksLikeEmail(std::string_view text) {
    if (text.size() > kMaxEmail || !isDeviceId(text))
        return false;
    const std::size_t at = text.find('@');
    const std::size_t dot = text.find('.');
    return at != std::string_view::npos && at > 0 && dot != std::string_view::npos && dot > at && text.back() != '.';
}

std::string TextRules::lowercaseAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

} // namespace server
