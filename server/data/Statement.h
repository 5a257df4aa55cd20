#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace server {

class Database;

// One use of a prepared statement: bind, step, read columns. The statement is reset when the
// use ends, so the cached statement is ready for the next one. A failed step fails the
// transaction it ran in.
class Statement {
public:
    Statement(sqlite3_stmt* statement, Database& database);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;

    // Parameters count from 1, as in SQL.
    Statement& bind(int index, std::int64_t value);
    Statement& bindText(int index, std::string_view text);
    Statement& bindBlob(int index, std::string_view bytes);
    Statement& bindNull(int index);

    // True while a row is available.
    bool next();
    // Runs to completion; false on any error, a broken constraint included.
    bool run();
    // After run(): whether it failed on a UNIQUE, CHECK or similar constraint.
    bool brokeConstraint() const { return _brokeConstraint; }

    // Columns count from 0.
    std::int64_t integer(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

private:
    bool step();

    sqlite3_stmt* _statement;
    Database* _database;
    bool _failed = false;
    bool _brokeConstraint = false;
};

} // namespace server
