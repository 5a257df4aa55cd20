/*
 * Checks the in-memory WebSocket together with the server that decides its fate, without any
 * network or waiting. Opening a connection and sending from the server take effect in the next
 * host.frame(), so the tests count frames instead of time. What the client sends is at the server
 * at once, and the client's own close() reports before it returns. The recorder logs the events in
 * order and the tests compare the whole log, so a surplus event fails them as surely as a missing
 * one.
 */
#include "RecordingDelegate.h"

#include "engine/network/BeastWebSocket.h"
#include "engine/network/InMemoryServer.h"
#include "engine/network/InMemoryWebSocket.h"
#include "engine/testing/HeadlessHost.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Events = std::vector<std::string>;
using Answer = InMemoryServer::Answer;
using ErrorCode = WebSocket::ErrorCode;

const std::string kUrl = "ws://login.test:9001";

class InMemoryWebSocketTest : public ::testing::Test {
protected:
    HeadlessHost host;
    std::shared_ptr<InMemoryServer> server = InMemoryServer::install();
    RecordingDelegate recorder;
    // Comes last because its initializer needs the installed server and the recorder; it is also
    // released before both.
    RefPtr<WebSocket> socket = connectedSocket(recorder);

    // Takes the delegate as a parameter so that a test can add further clients with logs of their
    // own.
    static RefPtr<WebSocket> connectedSocket(RecordingDelegate& delegate) {
        auto created = WebSocket::create();
        created->setDelegate(&delegate);
        return created;
    }
    // Leaves the socket open with exactly one "open" in the log, the starting point that the later
    // comparisons count on.
    void openAccepted() {
        server->listen(kUrl);
        socket->open(kUrl);
        host.frame();
        ASSERT_EQ(recorder.events, Events{"open"});
    }
};

TEST_F(InMemoryWebSocketTest, TheServerReplacesTheFactoryWhileItLives) {
    EXPECT_NE(dynamic_cast<InMemoryWebSocket*>(socket.get()), nullptr);
    // The fixture holds the server's owning pointer, so dropping it ends the replacement: create()
    // gives a Beast socket again.
    server.reset();
    auto afterwards = WebSocket::create();
    EXPECT_NE(dynamic_cast<BeastWebSocket*>(afterwards.get()), nullptr);
}

TEST_F(InMemoryWebSocketTest, OpensInTheNextFrameAndSendsOnlyWhenOpen) {
    server->listen(kUrl);
    ASSERT_TRUE(socket->open(kUrl));
    // A second open() is refused while the first is still pending, and open() itself fires no
    // event.
    EXPECT_FALSE(socket->open(kUrl));
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(socket->getState(), WebSocket::State::Connecting);
    EXPECT_FALSE(socket->send({1}));

    host.frame();
    EXPECT_EQ(recorder.events, Events{"open"});
    EXPECT_EQ(socket->getState(), WebSocket::State::Open);
    EXPECT_TRUE(server->isConnected(kUrl));
    // The message refused while connecting must not have been kept and sent once the connection
    // opened.
    EXPECT_TRUE(server->takeReceived(kUrl).empty());
}

TEST_F(InMemoryWebSocketTest, MessagesTravelBothWays) {
    openAccepted();
    socket->send({1, 2});
    socket->send({3});
    // takeReceived() hands over the messages in order and empties the list, so a second call finds
    // nothing.
    EXPECT_EQ(server->takeReceived(kUrl), (std::vector<Bytes>{{1, 2}, {3}}));
    EXPECT_TRUE(server->takeReceived(kUrl).empty());

    server->sendBinary(kUrl, {0, 0, 7});
    server->sendText(kUrl, "hi");
    // Both messages wait for the next frame; until then the log shows only "open".
    EXPECT_EQ(recorder.events, Events{"open"});
    host.frame();
    EXPECT_EQ(recorder.events, (Events{"open", "binary:3", "text:hi"}));
    EXPECT_EQ(recorder.messages.front(), (Bytes{0, 0, 7}));
}

// One way for a connection to go: the server's answer to the attempt, what it does after the first
// frame, and the full log expected at the end.
struct OutcomeCase {
    const char* name;
    std::optional<Answer> answer;                                          // none: nobody listens on the address
    std::function<void(InMemoryServer&, const std::string&)> serverAction; // after the first frame
    Events events;
    bool malformed = false;
};

TEST_F(InMemoryWebSocketTest, ConnectionsEndTheWayTheServerDecides) {
    const auto none = [](InMemoryServer&, const std::string&) {};
    const std::vector<OutcomeCase> cases = {
        {"refused", Answer::Refuse, none, {"error:ConnectionFailure", "close"}},
        {"timed out", Answer::TimeOut, none, {"error:TimeOut", "close"}},
        {"nobody listens", std::nullopt, none, {"error:ConnectionFailure", "close"}},
        {"malformed address", Answer::Accept, none, {"error:ConnectionFailure", "close"}, true},
        {"held, then accepted",
         Answer::Hold,
         [](InMemoryServer& s, const std::string& url) { s.accept(url); },
         {"open"}},
        {"held, then timed out",
         Answer::Hold,
         [](InMemoryServer& s, const std::string& url) { s.fail(url, ErrorCode::TimeOut); },
         {"error:TimeOut", "close"}},
        {"closed by the server",
         Answer::Accept,
         [](InMemoryServer& s, const std::string& url) { s.close(url); },
         {"open", "close"}},
        {"dropped",
         Answer::Accept,
         [](InMemoryServer& s, const std::string& url) { s.fail(url, ErrorCode::Unknown); },
         {"open", "error:Unknown", "close"}},
    };
    int port = 9100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each well-formed case gets a port of its own, 9101 for the first, so that attempts()
        // starts from zero. The malformed address has a colon but no port after it and leaves the
        // counter alone: the case before it has 9103, the one after it 9104.
        const std::string url = c.malformed ? "ws://host:" : "ws://case.test:" + std::to_string(++port);
        if (c.answer)
            server->listen(url, *c.answer);
        RecordingDelegate delegate;
        auto client = connectedSocket(delegate);
        client->open(url);
        // This frame settles the attempt, except under Hold, where it stays pending. The server
        // then acts, and the second frame delivers the result.
        host.frame();
        c.serverAction(*server, url);
        host.frame();
        EXPECT_EQ(delegate.events, c.events);
        // The last expected event gives the final state: a log ending in "open" means a live
        // connection, one ending in "close" a closed one.
        const bool open = c.events.back() == "open";
        EXPECT_EQ(client->getState(), open ? WebSocket::State::Open : WebSocket::State::Closed);
        EXPECT_EQ(server->isConnected(url), open);
        // An address nobody listens on still counts as one attempt, while a malformed one never
        // gets as far as the server.
        EXPECT_EQ(server->attempts(url), c.malformed ? 0 : 1);
    }
}

TEST_F(InMemoryWebSocketTest, CloseIsSynchronousAndDropsWhatIsStillQueued) {
    openAccepted();
    // Still queued when the client closes, so it must not turn up in the frame below.
    server->sendBinary(kUrl, {1});
    socket->close();
    EXPECT_EQ(recorder.events, (Events{"open", "close"}));
    EXPECT_EQ(socket->getState(), WebSocket::State::Closed);
    EXPECT_FALSE(server->isConnected(kUrl));

    // Closing a closed socket is allowed and adds no second "close".
    socket->close();
    host.frame();
    EXPECT_EQ(recorder.events, (Events{"open", "close"}));
}

TEST_F(InMemoryWebSocketTest, AClosedSocketOpensAgain) {
    openAccepted();
    socket->close();
    ASSERT_TRUE(socket->open(kUrl));
    host.frame();
    EXPECT_EQ(recorder.events, (Events{"open", "close", "open"}));
    // The server goes on listening after a connection has closed, and its count covers both
    // attempts.
    EXPECT_EQ(server->attempts(kUrl), 2);
}

// The client closes the login connection from inside the reply's handler and drops it in
// the close handler; neither may touch the socket after it is gone.
TEST_F(InMemoryWebSocketTest, HandlersMayCloseAndReleaseTheSocket) {
    openAccepted();
    recorder.whenMessage = [](WebSocket& s) { s.close(); };
    recorder.whenClosed = [this](WebSocket&) { socket.reset(); };
    // Both messages are due in the same frame. The handler of the first closes the socket, whose
    // close handler then releases it, so the loop handing out messages must stop before the
    // second.
    server->sendBinary(kUrl, {1});
    server->sendBinary(kUrl, {2});
    host.frame();
    EXPECT_EQ(recorder.events, (Events{"open", "binary:1", "close"}));
    EXPECT_FALSE(socket);
}

// Here the server starts the close, so the socket is released from a close event that is not
// nested in a message handler.
TEST_F(InMemoryWebSocketTest, ReleasingTheSocketInItsServerCloseIsSafe) {
    openAccepted();
    recorder.whenClosed = [this](WebSocket&) { socket.reset(); };
    server->close(kUrl);
    host.frame();
    EXPECT_EQ(recorder.events, (Events{"open", "close"}));
    EXPECT_FALSE(socket);
}

TEST_F(InMemoryWebSocketTest, ADestroyedSocketHearsNothingAndIsDisconnected) {
    server->listen(kUrl);
    socket->open(kUrl);
    // Sent before the connection is up. Releasing the socket before the frame cancels the pending
    // open as well as this message, and not even "close" is logged.
    server->sendBinary(kUrl, {1});
    socket.reset();
    host.frame();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_FALSE(server->isConnected(kUrl));
}

// The server keeps one connection per address: the newcomer takes it over, and the earlier client
// gets a plain "close" without an error.
TEST_F(InMemoryWebSocketTest, ANewConnectionReplacesTheEarlierOne) {
    openAccepted();
    RecordingDelegate secondDelegate;
    auto second = connectedSocket(secondDelegate);
    second->open(kUrl);
    host.frame();
    EXPECT_EQ(recorder.events, (Events{"open", "close"}));
    EXPECT_EQ(secondDelegate.events, Events{"open"});
    second->send({5});
    EXPECT_EQ(server->takeReceived(kUrl), std::vector<Bytes>{{5}});
}

TEST_F(InMemoryWebSocketTest, AServerThatGoesAwayClosesItsConnections) {
    openAccepted();
    server.reset();
    host.frame();
    EXPECT_EQ(recorder.events, (Events{"open", "close"}));
    // The socket outlives its server and may be opened again, but with nobody left to answer the
    // attempt fails in the next frame.
    socket->open(kUrl);
    host.frame();
    EXPECT_EQ(recorder.events, (Events{"open", "close", "error:ConnectionFailure", "close"}));
}

} // namespace
