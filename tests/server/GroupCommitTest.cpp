// Group commit: what one turn's transactions share, what waits for their commit, and what a
// kill or a failed sync around that commit leaves on disk and on the wire.
#include "ServerTest.h"

#include "SandboxStore.h"
#include "TemporaryFolder.h"
#include "server/data/Database.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// ---- the database alone ----

class CountedCommits : public server::Database::CommitHooks {
public:
    // Sleeps before noting the group's size, so `delay` stretches the commit like a slow sync. The
    // tests expect the loop to run on meanwhile, which means this is called away from the loop's
    // thread; they therefore read `groups` once io.run() has returned.
    bool beforeCommit(std::size_t changes) override {
        std::this_thread::sleep_for(delay);
        groups.push_back(changes);
        return true;
    }
    void afterCommit(std::size_t) override {}

    milliseconds delay{0};
    std::vector<std::size_t> groups;
};

class DatabaseGroupTest : public ::testing::Test {
protected:
    // The table is created before the hooks and the grouping are switched on, so that statement is
    // not counted among the groups the tests compare.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(database.open(path(), error)) << error;
        ASSERT_TRUE(database.execute("CREATE TABLE t (k TEXT PRIMARY KEY)"));
        server::Database::setCommitHooks(&commits);
        database.commitInGroups(io);
    }
    // The groups are finished first, while the hooks are still installed, and the pointer is
    // cleared before `commits` goes away: the hooks are set on the class, not on this database,
    // and would otherwise dangle into the next test.
    void TearDown() override {
        database.finishGroups();
        server::Database::setCommitHooks(nullptr);
    }

    std::string path() const { return (std::filesystem::path(folder.path()) / "group.db").string(); }

    bool insert(const std::string& key) {
        return database.prepare("INSERT INTO t (k) VALUES (?1)").bindText(1, key).run();
    }

    // What another connection sees: only what is committed.
    std::string committedKeys() const {
        // The keys are joined in sorted order, so committed rows a and c read as "ac", and a table
        // with nothing committed as an empty string.
        sqlite3* db = nullptr;
        sqlite3_open_v2(path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, "SELECT k FROM t ORDER BY k", -1, &rows, nullptr);
        std::string keys;
        while (sqlite3_step(rows) == SQLITE_ROW)
            keys += reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        sqlite3_finalize(rows);
        sqlite3_close(db);
        return keys;
    }

    // Members are destroyed in reverse order: the database goes before the hooks and the loop it
    // was given, and the folder with its file goes last.
    test_support::TemporaryFolder folder{"lumora-group"};
    boost::asio::io_context io;
    CountedCommits commits;
    server::Database database;
};

TEST_F(DatabaseGroupTest, OneTurnsTransactionsShareOneCommitAndAFailedOneUndoesOnlyItself) {
    std::vector<std::string> seen;
    // One posted handler is one turn of the loop. Its changes are not committed while it runs, so
    // the line pushed at its end sees no keys and comes ahead of the callbacks registered before
    // it.
    boost::asio::post(io, [&] {
        EXPECT_TRUE(database.transaction([&] {
            database.afterCommit([&] { seen.push_back("a after " + committedKeys()); });
            return insert("a");
        }));
        // The insert of b succeeds and the false result undoes it; its callback is dropped with
        // it, so no "b after" line may appear.
        EXPECT_FALSE(database.transaction([&] {
            database.afterCommit([&] { seen.push_back("b after " + committedKeys()); });
            return insert("b") && false;
        }));
        EXPECT_FALSE(database.transaction([&] { return insert("a"); })) << "a broken constraint";
        EXPECT_TRUE(database.transaction([&] { return insert("c"); }));
        database.whenDurable([&] { seen.push_back("reply after " + committedKeys()); });
        seen.push_back("end of the turn, committed: " + committedKeys());
    });
    io.run();
    EXPECT_EQ(seen, (std::vector<std::string>{"end of the turn, committed: ", "a after ac", "reply after ac"}));
    EXPECT_EQ(commits.groups, (std::vector<std::size_t>{2})) << "one commit for the two kept changes";
}

// The loop goes on during a sync: what arrives then waits, in order, behind what the commit
// releases, and the next group takes it.
TEST_F(DatabaseGroupTest, WorkArrivingDuringASyncWaitsForItAndFormsTheNextGroup) {
    // Long enough for the handler posted below to run while the commit of a is still held up.
    commits.delay = milliseconds(100);
    std::vector<std::string> seen;
    boost::asio::post(io, [&] {
        database.transaction([&] { return insert("a"); });
        database.whenDurable([&] { seen.push_back("reply a"); });
        // Posting from inside the turn puts this handler into a later one, when the first group
        // has already gone to its commit.
        boost::asio::post(io, [&] {
            EXPECT_TRUE(database.busy()) << "the commit of a is in flight";
            // Deferred until the running commit is done, so b cannot slip into a's group. The
            // transaction opened here starts the second group, and its reply waits for that one.
            database.whenFree([&] {
                seen.push_back("request b after " + committedKeys());
                database.transaction([&] { return insert("b"); });
                database.whenDurable([&] { seen.push_back("reply b after " + committedKeys()); });
            });
            // Registered after whenFree yet run before it: a commit first releases what waits for
            // durability, in order, and then lets the deferred work start.
            database.whenDurable([&] { seen.push_back("waiting push"); });
            seen.push_back("loop free during the sync");
        });
    });
    io.run();
    EXPECT_EQ(seen, (std::vector<std::string>{"loop free during the sync", "reply a", "waiting push",
                                              "request b after a", "reply b after ab"}));
    EXPECT_EQ(commits.groups, (std::vector<std::size_t>{1, 1}));
}

// ---- the server, with fault points ----

class FaultyServerTest : public ServerTest {
protected:
    // Set in the constructor, so it is in place before a test starts the server; the fault options
    // used below belong to this binary.
    FaultyServerTest() { program = LUMORA_FAULTY_SERVER_BINARY; }

    std::string serverLog() const {
        std::ifstream in(folder / "server.log");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// Logins and purchases of several players at once, the server killed around the commit of the
// group that holds a given change: every login and purchase it confirmed is on disk, and the
// gold on disk matches the purchases there.
class KillAroundTheCommitTest : public FaultyServerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(KillAroundTheCommitTest, EveryConfirmedChangeIsOnDisk) {
    // 200 purchases are sent and the kill falls at change 108. With at most 64 changes to a group,
    // the one holding it starts no earlier than change 45 and ends no later than 171, so there are
    // groups to confirm before it and purchases left over after it.
    constexpr int kPlayers = 8;
    constexpr int kPurchases = 25;
    // Past the first group of purchases and short of the last, as a group holds at most 64 changes
    // and a few come before the purchases (the logins, and clearing Hold'em stacks at start).
    constexpr int kKillAtChange = kPlayers + 100;
    ASSERT_EQ(ServerProcess::runCommand({"--make-store-keys", folder.string()}), 0);
    startServer(
        {"--store-public-key", (folder / "sandbox-store.pub").string(), GetParam(), std::to_string(kKillAtChange)});
    const auto store = SandboxStore::fromKeyFile((folder / "sandbox-store.key").string());
    ASSERT_TRUE(store);

    // The logins go out on all connections before any reply is read, so that they overlap and can
    // share groups. Purchases are sent in the same way, 25 in a row per player without waiting.
    std::vector<std::unique_ptr<TestClient>> logins;
    for (int i = 0; i < kPlayers; ++i) {
        logins.push_back(TestClient::connect(server->loginPort()));
        ASSERT_TRUE(logins.back());
        msg_c2l_login request;
        request.set_device_id("device-" + std::to_string(i));
        request.set_version(1);
        logins.back()->send(1, 1, 0, &request);
    }
    std::vector<msg_l2c_login> admitted;
    std::vector<std::unique_ptr<TestClient>> gates;
    for (auto& login : logins) {
        const auto reply = login->waitFor(1, 2, std::chrono::seconds(10));
        ASSERT_TRUE(reply && reply->code == 2);
        admitted.push_back(reply->as<msg_l2c_login>());
        gates.push_back(TestClient::connect(server->gatePort()));
        ASSERT_TRUE(gates.back());
        msg_c2ga_login request;
        request.set_uid(admitted.back().uid());
        request.set_sessionkey(admitted.back().sessionkey());
        gates.back()->send(2, 1, 0, &request);
    }
    for (int i = 0; i < kPlayers; ++i) {
        const auto reply = gates[i]->waitFor(2, 2, std::chrono::seconds(10));
        ASSERT_TRUE(reply && reply->code == 8);
        for (int j = 0; j < kPurchases; ++j) {
            msg_c2g_google_iab request;
            const std::string order = "order-" + std::to_string(i) + "-" + std::to_string(j);
            request.set_productid(
                store->purchase("com.tarvolinqueste.lumora.gold60", order, 1, std::to_string(admitted[i].uid())).token);
            gates[i]->send(5, 5, 0, &request);
        }
    }
    // Replies come in the order of the requests, so the n-th names the n-th order.
    std::map<std::int32_t, std::set<std::string>> confirmed;
    int confirmedCount = 0;
    for (int i = 0; i < kPlayers; ++i) {
        for (int j = 0; j < kPurchases; ++j) {
            const auto reply = gates[i]->waitFor(5, 6, std::chrono::seconds(5));
            if (!reply)
                break;
            ASSERT_EQ(reply->code, 44);
            confirmed[admitted[i].uid()].insert("order-" + std::to_string(i) + "-" + std::to_string(j));
            ++confirmedCount;
        }
    }
    // A killed process has no exit status of its own and shows as -1, unlike the stop after a
    // failed commit below, which gives 1.
    EXPECT_EQ(server->stop(), -1) << "the server was to die at change " << kKillAtChange;
    server.reset();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(databasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const auto rows = [&](const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        std::vector<std::string> values;
        while (sqlite3_step(statement) == SQLITE_ROW)
            values.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return values;
    };
    EXPECT_EQ(rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    int storedCount = 0;
    for (int i = 0; i < kPlayers; ++i) {
        const std::string uid = std::to_string(admitted[i].uid());
        EXPECT_EQ(rows("SELECT device_id FROM players WHERE uid = " + uid),
                  std::vector<std::string>{"device-" + std::to_string(i)})
            << "the confirmed login of player " << i << " is lost";
        const std::vector<std::string> orders = rows("SELECT order_id FROM purchases WHERE uid = " + uid);
        const std::set<std::string> stored(orders.begin(), orders.end());
        // The check goes one way: an order may be on disk without a confirmation, when the server
        // died between commit and reply, but not the reverse.
        for (const std::string& order : confirmed[admitted[i].uid()])
            EXPECT_TRUE(stored.count(order)) << "confirmed " << order << " is lost";
        // A player starts with 50 gold and an order adds 60, so 3 stored orders must show 230. A
        // credit without its order, or an order without its credit, breaks the sum.
        EXPECT_EQ(rows("SELECT gold FROM players WHERE uid = " + uid),
                  std::vector<std::string>{std::to_string(50 + 60 * stored.size())})
            << "gold and orders agree";
        storedCount += static_cast<int>(stored.size());
    }
    sqlite3_close(db);
    EXPECT_GT(confirmedCount, 0) << "the kill came before any purchase was confirmed";
    EXPECT_LT(storedCount, kPlayers * kPurchases) << "the kill came too late to test anything";
}

INSTANTIATE_TEST_SUITE_P(BeforeAndAfter, KillAroundTheCommitTest,
                         ::testing::Values("--kill-before-commit-at-change", "--kill-after-commit-at-change"));

TEST_F(FaultyServerTest, ASlowDiskDoesNotDelayHeartbeats) {
    constexpr auto kSync = milliseconds(600);
    startServer({"--sync-delay-ms", std::to_string(kSync.count())});
    Player ann = join("device-ann");
    Player bob = join("device-bob");

    msg_c2g_set_user_info edit;
    edit.set_nickname("Annie");
    const auto asked = steady_clock::now();
    ann.gate->send(4, 5, 0, &edit);
    // Gives the edit time to reach its commit, so that the three heartbeats fall inside the 600 ms
    // sync; each then has 200 ms to be answered.
    std::this_thread::sleep_for(milliseconds(50));
    for (int beat = 0; beat < 3; ++beat) {
        const auto sent = steady_clock::now();
        bob.gate->send(2, 3, 0);
        ASSERT_TRUE(bob.gate->waitFor(2, 4, milliseconds(1000)));
        EXPECT_LT(steady_clock::now() - sent, kSync / 3) << "heartbeat " << beat << " waited for the sync";
    }
    const auto edited = ann.gate->waitFor(4, 6, milliseconds(3000));
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->code, 31);
    // Counted from before the edit was sent, with 20 ms of slack: anything under 580 ms means the
    // reply left early.
    EXPECT_GE(steady_clock::now() - asked, kSync - milliseconds(20)) << "the change was answered before its sync";
}

// A group whose commit fails is never answered, and the server stops: on restart the disk,
// without the change, is what players see.
TEST_F(FaultyServerTest, AFailedCommitStopsTheServerWithoutAnsweringItsGroup) {
    startServer();
    // ann must be fully joined before the signal, as her own login has to reach the disk for the
    // uid check after the restart.
    Player ann = join("device-ann");
    ::kill(server->pid(), SIGUSR1);
    // A signal is handled in its own time; the pause lets it take effect before the edit arrives.
    std::this_thread::sleep_for(milliseconds(50));
    msg_c2g_set_user_info edit;
    edit.set_nickname("Annie");
    ann.gate->send(4, 5, 0, &edit);
    EXPECT_FALSE(ann.gate->waitFor(4, 6, milliseconds(1500))) << "a change that is not on disk was confirmed";
    EXPECT_TRUE(ann.gate->waitClosed());
    EXPECT_EQ(server->stop(), 1);
    EXPECT_NE(serverLog().find("the commit of a group of changes failed"), std::string::npos);

    // The same arguments and folder bring the server back on the database that the failed group
    // did not reach.
    server = std::make_unique<ServerProcess>(arguments, (folder / "server.log").string());
    ASSERT_TRUE(server->started());
    Player again = join("device-ann");
    ASSERT_TRUE(again.gate);
    EXPECT_EQ(again.uid, ann.uid);
    EXPECT_NE(userInfo(again, again.uid).nickname(), "Annie");
}

} // namespace
