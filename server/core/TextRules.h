#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace server {

// What the server accepts as text from a player before storing or relaying it.
class TextRules {
public:
    static bool isValidUtf8(std::string_view text);
    // Valid UTF-8 of at most `maxBytes` bytes without control characters.
    static bool isPlainText(std::string_view text, std::size_t maxBytes);
    // Printable ASCII without spaces, 1 to 128 characters.
    static bool isDeviceId(std::string_view text);
    // The shape the client asks for: an '@' that is not first, a '.' that is neither first nor
    // last, the first '.' after the first '@'; no spaces; at most 64 bytes.
    static bool looksLikeEmail(std::string_view text);
    static std::string lowercaseAscii(std::string_view text);
};

} // namespace server
