#pragma once

#include "server/data/Statement.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// The server's SQLite file in WAL mode with full syncs, so a change is on disk before anyone is
// told about it. Every query is a cached prepared statement; every change runs in a transaction.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool open(const std::string& path, std::string& error);

    // A use of the prepared statement for `sql`, prepared on first use. The text is always a
    // constant of the program; values go in through the bind calls.
    Statement prepare(const std::string& sql);

    // Runs `body` between BEGIN IMMEDIATE and COMMIT. A false return or any failed statement
    // rolls everything back. Returns whether the changes were committed.
    template <class Body>
    bool transaction(Body&& body) {
        if (!begin())
            return false;
        const bool wanted = body();
        return end(wanted);
    }
    // Queued inside a transaction: runs once it has committed, never after a roll-back. This is
    // how replies and pushes wait for the data they announce to be durable.
    void afterCommit(std::function<void()> action);

    // Fixed statements without parameters (pragmas, the schema).
    bool execute(const char* sql);

    void reportFailure(int resultCode);

private:
    bool begin();
    bool end(bool commit);

    sqlite3* _db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> _statements;
    bool _inTransaction = false;
    bool _failed = false;
    std::vector<std::function<void()>> _afterCommit;
};

} // namespace server
