#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A "ws://" or "wss://" address taken apart for connecting. Only what a WebSocket client may
// put on the wire is accepted: a host name, an IPv4 address or a bracketed IPv6 address, an
// optional port, and a request target without spaces or control characters, because the
// host and target go verbatim into the upgrade request.
class WebSocketUrl {
public:
    static std::optional<WebSocketUrl> parse(std::string_view text);

    bool isSecure() const { return _secure; }
    // Without the brackets of an IPv6 address: what the resolver and the certificate check want.
    const std::string& host() const { return _host; }
    std::uint16_t port() const { return _port; }
    // "/" when the address names no path.
    const std::string& target() const { return _target; }
    // The Host header: the port is named only when it is not the scheme's default.
    std::string hostHeader() const;

private:
    WebSocketUrl() = default;
    bool parseAuthority(std::string_view authority);
    bool parseHost(std::string_view host);
    std::uint16_t defaultPort() const { return _secure ? 443 : 80; }

    bool _secure = false;
    bool _ipv6 = false;
    std::string _host;
    std::uint16_t _port = 0;
    std::string _target;
};

} // namespace engine
