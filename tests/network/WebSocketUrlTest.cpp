/*
 * Checks WebSocketUrl::parse() with two tables: addresses with the parts they must split into, and
 * texts it must refuse. A new rule of the parser takes a new row in one of them.
 */
#include "engine/network/WebSocketUrl.h"

#include <gtest/gtest.h>

using engine::WebSocketUrl;

namespace {

struct ValidCase {
    const char* text;
    bool secure;
    const char* host;
    std::uint16_t port;
    const char* target;
    const char* hostHeader;
};

TEST(WebSocketUrlTest, TakesAddressesApart) {
    // A missing port becomes 80, or 443 for wss. The Host header leaves out only the default of
    // its own scheme, so port 80 vanishes for ws but stays for wss. An IPv6 host loses its
    // brackets, which the header keeps. A target without a path gets a leading slash, as in
    // "/?q=1".
    const ValidCase cases[] = {
        {"ws://127.0.0.1:9001", false, "127.0.0.1", 9001, "/", "127.0.0.1:9001"},
        {"wss://play.example.com/game?room=3", true, "play.example.com", 443, "/game?room=3", "play.example.com"},
        {"WS://Example.com", false, "Example.com", 80, "/", "Example.com"},
        {"ws://example.com:80/", false, "example.com", 80, "/", "example.com"},
        {"wss://example.com:80/", true, "example.com", 80, "/", "example.com:80"},
        {"ws://[::1]:8080/p", false, "::1", 8080, "/p", "[::1]:8080"},
        {"ws://host?q=1", false, "host", 80, "/?q=1", "host"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto url = WebSocketUrl::parse(c.text);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->isSecure(), c.secure);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->port(), c.port);
        EXPECT_EQ(url->target(), c.target);
        EXPECT_EQ(url->hostHeader(), c.hostHeader);
    }
}

// Host and target end up in the upgrade request as they are, so nothing that could change
// its meaning may pass.
TEST(WebSocketUrlTest, RefusesWhatIsNotAPlainWebSocketAddress) {
    // Ports 0 and 65536 lie just outside the usable range. The row with a line break would
    // otherwise add a header of its own to the upgrade request.
    const char* cases[] = {
        "",
        "http://example.com",
        "127.0.0.1:9001",
        "ws://",
        "ws://:80",
        "ws://host:",
        "ws://host:0",
        "ws://host:65536",
        "ws://host:12a",
        "ws://user@host",
        "ws://ho st",
        "ws://host/a b",
        "ws://host/a\r\nX-Injected: 1",
        "ws://host/#fragment",
        "ws://[::1",
        "ws://[]:80",
        "ws://[::1]x",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(WebSocketUrl::parse(text)) << '"' << text << '"';
    }
}

} // namespace
