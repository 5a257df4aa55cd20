/*
 * Splits a WebSocket address into scheme, host, port and request target, and refuses the whole
 * address when one part does not fit. parse() strips the scheme first, because the default port
 * depends on it, then cuts the rest at the first slash or question mark. The front goes through
 * parseAuthority() and parseHost(); the back is checked character by character.
 */
#include "engine/network/WebSocketUrl.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char expected, char actual) {
        return std::tolower(static_cast<unsigned char>(actual)) == expected;
    });
}

bool isHostNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_'; }

bool isIpv6Char(char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; }

// Lets through visible ASCII except '#', so a space or line break cannot split the request line,
// and an address with a fragment is refused.
bool isTargetChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f && c != '#';
}

// from_chars takes no plus sign or blanks, so "+80" fails, and "80a" stops before the end. Five
// digits at most keep the value from overflowing before the range check.
std::optional<std::uint16_t> parsePort(std::string_view digits) {
    if (digits.empty() || digits.size() > 5)
        return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    if (value == 0 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

} // namespace

std::optional<WebSocketUrl> WebSocketUrl::parse(std::string_view text) {
    WebSocketUrl url;
    if (startsWithNoCase(text, "wss://")) {
        url._secure = true;
        text.remove_prefix(6);
    } else if (startsWithNoCase(text, "ws://")) {
        text.remove_prefix(5);
    } else {
        return std::nullopt;
    }
    // npos is the largest size_t, so min() picks whichever mark comes first; with neither, the
    // authority is the whole text.
    const size_t targetStart = std::min(text.find('/'), text.find('?'));
    const std::string_view authority = text.substr(0, targetStart);
    const std::string_view target = targetStart == std::string_view::npos ? "" : text.substr(targetStart);
    if (!url.parseAuthority(authority))
        return std::nullopt;
    if (!std::all_of(target.begin(), target.end(), isTargetChar))
        return std::nullopt;
    // Appended, not "/" + target: GCC 12 warns wrongly (-Wrestrict) on a literal plus a temporary.
    url._target = target.empty() || target.front() != '/' ? std::string("/").append(target) : std::string(target);
    return url;
}

bool WebSocketUrl::parseAuthority(std::string_view authority) {
    // For "[::1]:8080" the host ends at 5, behind the bracket, so the colons inside do not count.
    // A missing ']' gives npos + 1, which wraps to 0; a text starting with ':' gives 0 too.
    const size_t hostEnd = authority.starts_with('[') ? authority.find(']') + 1 : authority.find(':');
    if (hostEnd == 0)
        return false; // an unclosed bracket
    const std::string_view host = authority.substr(0, hostEnd);
    const std::string_view rest = hostEnd >= authority.size() ? "" : authority.substr(hostEnd);
    if (!parseHost(host))
        return false;
    if (rest.empty()) {
        _port = defaultPort();
        return true;
    }
    if (rest.front() != ':')
        return false;
    const auto port = parsePort(rest.substr(1));
    if (!port)
        return false;
    _port = *port;
    return true;
}

bool WebSocketUrl::parseHost(std::string_view host) {
    if (host.starts_with('[')) {
        const std::string_view inner = host.substr(1, host.size() - 2);
        if (inner.empty() || !std::all_of(inner.begin(), inner.end(), isIpv6Char))
            return false;
        _ipv6 = true;
        _host = inner;
        return true;
    }
    if (host.empty() || !std::all_of(host.begin(), host.end(), isHostNameChar))
        return false;
    _host = host;
    return true;
}

std::string WebSocketUrl::hostHeader() const {
    std::string header = _ipv6 ? "[" + _host + "]" : _host;
    if (_port != defaultPort())
        header.append(":").append(std::to_string(_port));
    return header;
}

} // namespace engine
