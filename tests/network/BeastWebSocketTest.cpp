/*
 * Drives the Beast client against a server on a loopback port and judges it by the recorder's
 * event log. The sockets work on threads of their own while a test steps host frames until an
 * expected event text or event count shows up. One host, one recorder and one socket make up the
 * state of a test; the TLS fixture adds certificates shared by its suite and a fresh TLS server
 * per test. Loops over cases clear the log before each round, because waiting searches the whole
 * log and a leftover entry would end the wait at once.
 */
#include "FrameLoop.h"
#include "RecordingDelegate.h"
#include "TestCertificates.h"
#include "TestWebSocketServer.h"

#include "engine/network/BeastWebSocket.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace std::chrono_literals;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Events = std::vector<std::string>;
using Mode = TestWebSocketServer::Mode;
using Settings = BeastWebSocket::Settings;

class BeastWebSocketTest : public ::testing::Test {
protected:
    // Members go in reverse order, so the fixture lets go of the socket first, while the recorder
    // it reports to and the host still exist.
    HeadlessHost host;
    RecordingDelegate recorder;
    RefPtr<BeastWebSocket> socket;

    // Runs after each test, the TLS ones included: no event may have reached the recorder on a
    // thread other than the one that built it.
    void TearDown() override { EXPECT_EQ(recorder.eventsOffTheMainThread, 0); }

    // Sets the delegate before opening, so that no event can be missed. Assigning to the member
    // drops the fixture's reference to the previous socket, which gives each round of a loop a new
    // one. A failed ASSERT leaves only this helper, not the test that called it.
    void open(const std::string& url, Settings settings = {}) {
        socket = BeastWebSocket::create(std::move(settings));
        socket->setDelegate(&recorder);
        ASSERT_TRUE(socket->open(url));
    }
    void openAndWait(const std::string& url, Settings settings = {}) {
        open(url, std::move(settings));
        ASSERT_TRUE(waitFor("open")) << testing::PrintToString(recorder.events);
    }
    // Returns true at once if the event is already in the log, so it can't tell a second "open"
    // from the first. Gives up after the default limit of runFramesUntil, three seconds.
    bool waitFor(const std::string& event) {
        return runFramesUntil(host, [&] { return recorder.has(event); });
    }
    static std::string urlOf(std::uint16_t port) { return "ws://127.0.0.1:" + std::to_string(port) + "/lumora"; }
};

TEST_F(BeastWebSocketTest, BinaryMessagesMakeTheRoundTripInOrder) {
    TestWebSocketServer server(Mode::Echo);
    openAndWait(urlOf(server.port()));
    EXPECT_EQ(socket->getState(), WebSocket::State::Open);
    // Zero bytes at the start, in the middle and at the end show that the payload travels by
    // length and is not cut at a terminator.
    const Bytes first{0, 1, 0, 255, 0};
    socket->send(first);
    socket->send({9});
    ASSERT_TRUE(runFramesUntil(host, [&] { return recorder.messages.size() == 2; }));
    EXPECT_EQ(recorder.events, (Events{"open", "binary:5", "binary:1"}));
    EXPECT_EQ(recorder.messages[0], first);
}

TEST_F(BeastWebSocketTest, TextFramesArriveMarkedAsText) {
    TestWebSocketServer server(Mode::EchoAsText);
    openAndWait(urlOf(server.port()));
    // The client sends binary and the server marks the echo as text, so the flag under test comes
    // from the incoming frame alone.
    socket->send({'h', 'i'});
    ASSERT_TRUE(waitFor("text:hi")) << testing::PrintToString(recorder.events);
}

TEST_F(BeastWebSocketTest, MessagesAboveThePacketLimitCloseTheConnection) {
    struct Case {
        std::size_t size;
        Events events;
    };
    // The first size sits exactly on the limit and must still arrive; since the log holds the
    // size, it also pins kMaxIncomingMessage to 65543. With 70000 bytes it is the echo coming back
    // that is too large.
    const Case cases[] = {
        {WebSocket::kMaxIncomingMessage, {"open", "binary:65543"}},
        {70000, {"open", "error:MessageTooLarge", "close"}},
    };
    TestWebSocketServer server(Mode::Echo);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        recorder.events.clear();
        openAndWait(urlOf(server.port()));
        socket->send(Bytes(c.size, 0x5a));
        // The cases end after two and three events, so the wait goes by count. The extra 20 ms of
        // frames then give a surplus event the chance to appear before the logs are compared.
        ASSERT_TRUE(runFramesUntil(host, [&] { return recorder.events.size() == c.events.size(); }));
        runFramesFor(host, 20ms);
        EXPECT_EQ(recorder.events, c.events);
        // In the first case this adds a "close" to the log, which the clear of the next round
        // removes.
        socket->close();
    }
}

TEST_F(BeastWebSocketTest, CloseHasRunTheCloseEventWhenItReturns) {
    TestWebSocketServer server(Mode::Echo);
    openAndWait(urlOf(server.port()));
    socket->send({1, 2, 3});
    socket->close();
    // No frame runs between close() and this check, so close() itself must have delivered the
    // event on this thread.
    EXPECT_EQ(recorder.events, (Events{"open", "close"}));
    EXPECT_EQ(socket->getState(), WebSocket::State::Closed);
    // The echo may already be on its way; it must not come through.
    runFramesFor(host, 100ms);
    EXPECT_EQ(recorder.events, (Events{"open", "close"}));
    // The server counts a session when its object is destroyed, so this shows that the connection
    // ended on the peer's side too.
    EXPECT_TRUE(runFramesUntil(host, [&] { return server.endedSessions() == 1; }));
}

TEST_F(BeastWebSocketTest, CloseDoesNotHangOnAPeerThatIgnoresTheHandshake) {
    TestWebSocketServer server(Mode::IgnoreClose);
    Settings quickClose;
    quickClose.closeTimeout = 200ms;
    openAndWait(urlOf(server.port()), quickClose);
    const auto start = std::chrono::steady_clock::now();
    socket->close();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(recorder.events, (Events{"open", "close"}));
    // The peer never reads the close frame, so the 200 ms closeTimeout has to end the wait. One
    // second leaves a slow machine some room.
    EXPECT_LT(took, 1s);
}

TEST_F(BeastWebSocketTest, CloseWhileConnectingEndsAtOnce) {
    TestWebSocketServer server(Mode::SilentTcp);
    // The server takes the TCP connection but leaves the upgrade unanswered, which keeps the
    // socket connecting while close() is called. The log must then hold neither "open" nor an
    // error.
    open(urlOf(server.port()));
    const auto start = std::chrono::steady_clock::now();
    socket->close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    runFramesFor(host, 50ms);
    EXPECT_EQ(recorder.events, Events{"close"});
}

// The way the client drops a connection: in its close handler.
TEST_F(BeastWebSocketTest, APeerCloseEndsWithoutAnErrorAndTheSocketMayGoInTheHandler) {
    TestWebSocketServer server(Mode::CloseOnMessage);
    openAndWait(urlOf(server.port()));
    // Drops the fixture's reference while the socket is still delivering its close event, so the
    // delivery must survive losing it.
    recorder.whenClosed = [this](WebSocket&) { socket.reset(); };
    socket->send({1});
    ASSERT_TRUE(waitFor("close"));
    EXPECT_EQ(recorder.events, (Events{"open", "close"}));
    EXPECT_FALSE(socket);
}

TEST_F(BeastWebSocketTest, DestroyingAnOpenSocketClosesItQuietly) {
    TestWebSocketServer server(Mode::Echo);
    openAndWait(urlOf(server.port()));
    socket->send({1});
    // Unlike close(), releasing an open socket logs no "close", and the echo of the message just
    // sent must not come through either. The server still sees its session end.
    socket.reset();
    EXPECT_TRUE(runFramesUntil(host, [&] { return server.endedSessions() == 1; }));
    EXPECT_EQ(recorder.events, Events{"open"});
}

TEST_F(BeastWebSocketTest, AClosedSocketOpensAgain) {
    TestWebSocketServer server(Mode::Echo);
    openAndWait(urlOf(server.port()));
    socket->close();
    ASSERT_TRUE(socket->open(urlOf(server.port())));
    // Waits for the third event, because "open" has been in the log since the first connection.
    ASSERT_TRUE(runFramesUntil(host, [&] { return recorder.events.size() == 3; }));
    EXPECT_EQ(recorder.events, (Events{"open", "close", "open"}));
}

TEST_F(BeastWebSocketTest, FailuresToConnectAreReportedByKind) {
    TestWebSocketServer silent(Mode::SilentTcp);
    Settings quickTimeOut;
    quickTimeOut.connectTimeout = 200ms;
    struct Case {
        const char* name;
        std::string url;
        Settings settings;
        const char* error;
    };
    // Each failure must give one error followed by "close". The silent server runs into the 200 ms
    // connect timeout. Port 99999 is above 65535, yet open() still returns true for it and the
    // failure arrives as events, just as for a refused port.
    const Case cases[] = {
        {"refused port", urlOf(TestWebSocketServer::unusedPort()), {}, "error:ConnectionFailure"},
        {"no upgrade answer", urlOf(silent.port()), quickTimeOut, "error:TimeOut"},
        {"malformed address", "ws://127.0.0.1:99999/", {}, "error:ConnectionFailure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.events.clear();
        open(c.url, c.settings);
        ASSERT_TRUE(waitFor("close"));
        EXPECT_EQ(recorder.events, (Events{c.error, "close"}));
        EXPECT_EQ(socket->getState(), WebSocket::State::Closed);
    }
}

// The certificates are made once for the suite, since that means running openssl several times.
// The server is new for each test and, as a member of the derived class, is stopped before the
// base fixture releases the socket.
class BeastWebSocketTlsTest : public BeastWebSocketTest {
protected:
    static void SetUpTestSuite() { certificates = new TestCertificates(); }
    static void TearDownTestSuite() { delete certificates; }

    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its server.
        ASSERT_TRUE(certificates->ok()) << "the openssl tool could not make the test certificates";
        server.emplace(Mode::Echo,
                       TestWebSocketServer::Tls{certificates->serverCertificateFile(), certificates->serverKeyFile()});
    }
    std::string secureUrl(const std::string& host) const {
        return "wss://" + host + ":" + std::to_string(server->port()) + "/";
    }

    static inline TestCertificates* certificates = nullptr;
    // Optional because it can be built only once the certificate files exist.
    std::optional<TestWebSocketServer> server;
};

TEST_F(BeastWebSocketTlsTest, ACertificateFromATrustedCaForTheHostConnects) {
    openAndWait(secureUrl("localhost"), {.extraCaFiles = {certificates->caFile()}});
    socket->send({4, 2});
    ASSERT_TRUE(waitFor("binary:2"));
    EXPECT_EQ(recorder.messages.front(), (Bytes{4, 2}));
}

TEST_F(BeastWebSocketTlsTest, CertificatesThatDoNotCheckOutFailTheConnection) {
    struct Case {
        const char* name;
        std::string host;
        std::vector<std::string> caFiles;
    };
    // Each row breaks one condition: the name, the trust in the CA, or the loading of the CA file.
    // To the delegate they look alike, a ConnectionFailure and then "close".
    const Case cases[] = {
        {"host not named by the certificate", "127.0.0.1", {certificates->caFile()}},
        {"CA not trusted", "localhost", {}},
        {"extra CA file missing", "localhost", {certificates->missingFile()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.events.clear();
        open(secureUrl(c.host), {.extraCaFiles = c.caFiles});
        ASSERT_TRUE(waitFor("close"));
        EXPECT_EQ(recorder.events, (Events{"error:ConnectionFailure", "close"}));
    }
}

} // namespace
