/*
 * Checks that what players did survives the end of the server process, both after an orderly
 * restart and after a kill in the middle of work. The first test compares the state a player sees
 * before and after. The second reads the SQLite file directly while no server is running, then
 * starts a server on it again and compares the gold it reports.
 */
#include "ServerTest.h"

#include "SandboxStore.h"

#include <sqlite3.h>

#include <set>

namespace {

class PersistenceTest : public ServerTest {};

TEST_F(PersistenceTest, PlayersKeepTheirStateAcrossARestart) {
    startServer();
    Player ann = join("device-ann");
    Player bob = join("device-bob");
    msg_c2g_set_user_info edit;
    edit.set_nickname("Annie");
    ASSERT_EQ(ask(ann, 4, 5, 0, &edit, 6).code, 31);
    msg_c2g_buy buy;
    buy.set_item_id(1);
    buy.set_count(1);
    ASSERT_EQ(ask(ann, 5, 3, 0, &buy, 4).code, 40);
    msg_c2w_add_friend add;
    add.set_uid(bob.uid);
    ASSERT_EQ(ask(ann, 16, 3, 0, &add, 4).code, 82);
    ann.gate.reset();
    bob.gate.reset();

    restartServer();
    Player again = join("device-ann");
    EXPECT_EQ(again.uid, ann.uid);
    const msg_user_info info = userInfo(again, again.uid);
    EXPECT_EQ(info.nickname(), "Annie");
    // Item 1 costs 30 gold and brings 30000 chips: 50 - 30 = 20 gold, and 20000 + 30000 = 50000
    // chips.
    EXPECT_EQ(info.gold(), 20);
    EXPECT_EQ(info.chips(), 50000);
    const auto friends = ask(again, 16, 1, 80, nullptr, 2).as<msg_w2c_get_friend_list>();
    ASSERT_EQ(friends.friends_size(), 1);
    EXPECT_EQ(friends.friends(0).uid(), bob.uid);
}

// Each purchase is acknowledged only after its transaction is on disk, so a crash may lose
// purchases that were never confirmed but none that were.
TEST_F(PersistenceTest, AKillDuringAStreamOfPurchasesLosesNoConfirmedOne) {
    // The server gets the public key and the test keeps the private one, so the test can sign
    // purchases that the server accepts.
    ASSERT_EQ(ServerProcess::runCommand({"--make-store-keys", folder.string()}), 0);
    startServer({"--store-public-key", (folder / "sandbox-store.pub").string()});
    const auto store = SandboxStore::fromKeyFile((folder / "sandbox-store.key").string());
    ASSERT_TRUE(store);
    Player ann = join("device-ann");

    constexpr int kSent = 300;
    constexpr int kConfirmedBeforeKill = 40;
    // The requests go out without waiting for replies, so the server still has a backlog when it
    // is killed.
    for (int i = 0; i < kSent; ++i) {
        msg_c2g_google_iab request;
        const std::string order = "order-" + std::to_string(i);
        request.set_productid(
            store->purchase("com.tarvolinqueste.lumora.gold60", order, 1, std::to_string(ann.uid)).token);
        ann.gate->send(5, 5, 0, &request);
    }
    int confirmed = 0;
    while (confirmed < kConfirmedBeforeKill) {
        const auto reply = ann.gate->waitFor(5, 6, std::chrono::seconds(10));
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->code, 44);
        ++confirmed;
    }
    server->kill();
    server.reset();

    sqlite3* db = nullptr;
    // Opening for writing lets SQLite recover from a journal the kill left behind; without the
    // create flag, a missing file is an error and not a new, empty database.
    ASSERT_EQ(sqlite3_open_v2(databasePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const auto single = [&](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sql;
        std::string value;
        // The text belongs to the statement, so it is copied into the string before the statement
        // is finalized. With no row the result is empty.
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return value;
    };
    EXPECT_EQ(single("PRAGMA integrity_check"), "ok");
    const int stored = std::stoi(single("SELECT COUNT(*) FROM purchases"));
    // More may be stored than was confirmed, since the server can commit orders whose replies were
    // not read before the kill.
    EXPECT_GE(stored, kConfirmedBeforeKill);
    EXPECT_LT(stored, kSent) << "the kill came too late to test anything";
    // Ann is the only player, so one row is enough. With 40 orders stored she must have 50 + 60 *
    // 40 = 2450 gold.
    EXPECT_EQ(std::stoi(single("SELECT gold FROM players")), 50 + 60 * stored) << "gold and orders agree";
    std::set<std::string> orders;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT order_id FROM purchases", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        orders.insert(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    // The replies are only counted, so this relies on one connection's orders being handled as
    // sent: 40 confirmations stand for order-0 to order-39.
    for (int i = 0; i < kConfirmedBeforeKill; ++i)
        EXPECT_TRUE(orders.count("order-" + std::to_string(i))) << "confirmed order " << i << " lost";

    server = std::make_unique<ServerProcess>(arguments, (folder / "server.log").string());
    ASSERT_TRUE(server->started()) << "the server starts again on the database it left";
    Player again = join("device-ann");
    EXPECT_EQ(userInfo(again, again.uid).gold(), 50 + 60 * stored);
}

} // namespace
