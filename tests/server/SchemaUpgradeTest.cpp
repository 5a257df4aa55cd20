/*
 * Takes a database file back to version 1 by hand, opens it again and applies the schema a second
 * time, then checks through Jackpots and a row count that the dropped table works and the player
 * row is still there.
 */
#include "server/data/Database.h"
#include "server/data/Jackpots.h"
#include "server/data/Schema.h"

#include "TemporaryFolder.h"
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A database made before the jackpots existed gains their table and keeps its players.
TEST(SchemaUpgrade, AVersionOneDatabaseGainsTheJackpots) {
    const test_support::TemporaryFolder folder{"lumora-schema"};
    const std::filesystem::path path = folder / "server.db";
    {
        // The inner block ends this connection's life before the same file is opened again below.
        server::Database database;
        std::string error;
        ASSERT_TRUE(database.open(path.string(), error)) << error;
        ASSERT_TRUE(server::Schema::apply(database));
        ASSERT_TRUE(database.transaction([&] {
            // Schema::apply has just built the current tables, so the drop and the version number
            // must go back together to imitate the older file.
            return database.execute("DROP TABLE jackpots") && database.execute("PRAGMA user_version = 1") &&
                   database.execute("INSERT INTO players (nickname, face, sex, chips, gold, capacity, free_since, "
                                    "created) VALUES ('kept', 1, 1, 5, 0, 888, 0, 0)");
        }));
    }
    server::Database database;
    std::string error;
    ASSERT_TRUE(database.open(path.string(), error)) << error;
    ASSERT_TRUE(server::Schema::apply(database));
    server::Jackpots jackpots(database);
    // The new table starts empty, so there is no amount until set writes one.
    EXPECT_FALSE(jackpots.amount(2, 1));
    EXPECT_TRUE(database.transaction([&] { return jackpots.set(2, 1, 1234); }));
    EXPECT_EQ(jackpots.amount(2, 1), 1234);
    auto players = database.prepare("SELECT COUNT(*) FROM players");
    ASSERT_TRUE(players.next());
    EXPECT_EQ(players.integer(0), 1);
}

} // namespace
