/*
 * Runs one use of a cached SQLite statement. The bind calls return the statement itself, so they
 * chain into run(). Both next() and run() go through step(), which keeps the failure flags and
 * reports errors to the database. Columns are read after next() has returned true.
 */
#include "server/data/Statement.h"

#include "server/data/Database.h"

#include <sqlite3.h>

namespace server {

Statement::Statement(sqlite3_stmt* statement, Database& database) : _statement(statement), _database(&database) {}

Statement::Statement(Statement&& other) noexcept
    : _statement(other._statement), _database(other._database), _failed(other._failed),
      _brokeConstraint(other._brokeConstraint) {
    // The moved-from object must not reset the statement the new one is using.
    other._statement = nullptr;
}

Statement::~Statement() {
    if (!_statement)
        return;
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
}

Statement& Statement::bind(int index, std::int64_t value) {
    sqlite3_bind_int64(_statement, index, value);
    return *this;
}

Statement& Statement::bindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end before the step.
    sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
    sqlite3_bind_blob(_statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindNull(int index) {
    sqlite3_bind_null(_statement, index);
    return *this;
}

bool Statement::step() {
    const int result = sqlite3_step(_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE) {
        _failed = true;
        // The low byte is the primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xFF is
        // 19, SQLITE_CONSTRAINT.
        _brokeConstraint = (result & 0xFF) == SQLITE_CONSTRAINT;
        _database->reportFailure(result);
    }
    // An error ends the rows just as the last row does; _failed tells the two apart.
    return false;
}

bool Statement::next() { return step(); }

bool Statement::run() {
    while (step()) {}
    return !_failed;
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(_statement, column); }

std::string Statement::text(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(_statement, column));
    // The length keeps zero bytes inside the value; a NULL column gives an empty string.
    const int length = sqlite3_column_bytes(_statement, column);
    return bytes ? std::string(bytes, static_cast<std::size_t>(length)) : std::string();
}

bool Statement::isNull(int column) const { return sqlite3_column_type(_statement, column) == SQLITE_NULL; }

} // namespace server
