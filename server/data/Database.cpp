#include "server/data/Database.h"

#include "server/core/Log.h"

#include <sqlite3.h>

#include <cassert>
#include <cstdlib>

namespace server {

Database::~Database() {
    for (auto& [sql, statement] : _statements)
        sqlite3_finalize(statement);
    if (_db)
        sqlite3_close(_db);
}

bool Database::open(const std::string& path, std::string& error) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        error = "cannot open database " + path + ": " + sqlite3_errmsg(_db);
        return false;
    }
    sqlite3_busy_timeout(_db, 5000);
    sqlite3_extended_result_codes(_db, 1);
    const bool configured =
        execute("PRAGMA journal_mode=WAL") && execute("PRAGMA synchronous=FULL") && execute("PRAGMA foreign_keys=ON");
    if (!configured) {
        error = "cannot configure database " + path + ": " + sqlite3_errmsg(_db);
        return false;
    }
    return true;
}

Statement Database::prepare(const std::string& sql) {
    auto found = _statements.find(sql);
    if (found == _statements.end()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
            // The SQL is a constant of the program: failing to prepare it is a bug, not bad input.
            Log::line("database: cannot prepare \"%s\": %s", sql.c_str(), sqlite3_errmsg(_db));
            std::abort();
        }
        found = _statements.emplace(sql, statement).first;
    }
    return Statement(found->second, *this);
}

bool Database::execute(const char* sql) {
    char* message = nullptr;
    const int result = sqlite3_exec(_db, sql, nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        Log::line("database: %s", message ? message : sqlite3_errstr(result));
        sqlite3_free(message);
        reportFailure(result);
        return false;
    }
    return true;
}

void Database::afterCommit(std::function<void()> action) {
    assert(_inTransaction && "afterCommit outside a transaction");
    _afterCommit.push_back(std::move(action));
}

void Database::reportFailure(int resultCode) {
    if ((resultCode & 0xFF) != SQLITE_CONSTRAINT)
        Log::line("database: %s", sqlite3_errstr(resultCode));
    if (_inTransaction)
        _failed = true;
}

bool Database::begin() {
    assert(!_inTransaction && "transactions do not nest");
    if (!execute("BEGIN IMMEDIATE"))
        return false;
    _inTransaction = true;
    _failed = false;
    return true;
}

bool Database::end(bool commit) {
    const bool committed = commit && !_failed && execute("COMMIT");
    if (!committed && !sqlite3_get_autocommit(_db))
        execute("ROLLBACK");
    _inTransaction = false;
    std::vector<std::function<void()>> actions;
    actions.swap(_afterCommit);
    if (committed) {
        for (auto& action : actions)
            action();
    }
    return committed;
}

} // namespace server
