/*
 * Keeps settings as key and value rows in an SQLite table, with one Database open at a time.
 * Getters and setters reach it through database(), which may open the default file on first use;
 * with no store open, getters return the caller's default and setters do nothing. Opening runs the
 * whole set-up, from file mode to integrity check, and prepares three statements that later calls
 * reuse. A store found corrupt is moved aside and replaced by a new one, with a single retry.
 */
#include "engine/io/UserDefault.h"

#include <cstdio>
#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include "engine/io/FileUtils.h"

namespace engine {

namespace {

const char* kDefaultFileName = "settings.db";
const char* kCorruptSuffix = ".corrupt";

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Leaves a statement ready for its next use whichever way the current use ends.
class StatementUse {
public:
    // The statement is borrowed, so it must outlive this object; Database keeps ownership.
    explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
    ~StatementUse() {
        // Resetting ends the statement's hold on the database, but keeps its bound values, hence
        // the separate clearing.
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    sqlite3_stmt* get() const { return _statement; }

private:
    sqlite3_stmt* _statement;
};

bool isCorruption(int resultCode) {
    // Extended result codes keep the primary code in the low byte: 267 & 0xff is 11, which is
    // SQLITE_CORRUPT.
    const int primary = resultCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so `text` may go away after the call. The
    // explicit length keeps zero bytes inside it.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string columnText(sqlite3_stmt* statement, int index) {
    // The text must be fetched before its length, because fetching may convert the value: a stored
    // integer 42 becomes "42", and the byte count then refers to that. An SQL NULL gives a null
    // pointer and reads as empty.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, index))) : "";
}

void renameIfPresent(const std::string& from, const std::string& to) {
    std::error_code error;
    if (std::filesystem::exists(from, error))
        std::filesystem::rename(from, to, error);
}

// The write-ahead log and its index belong to the old file; a new store must not replay them.
void setAside(const std::string& path) {
    // Renaming replaces an earlier set-aside file of the same name, so just the latest damaged
    // store is kept.
    renameIfPresent(path, path + kCorruptSuffix);
    renameIfPresent(path + "-wal", path + kCorruptSuffix + "-wal");
    std::error_code error;
    std::filesystem::remove(path + "-shm", error);
}

} // namespace

class UserDefault::Database {
public:
    // Corrupt makes open() move the file aside and start again; Failed, as for a lock or missing
    // rights, leaves the file where it is.
    enum class Outcome { Opened, Corrupt, Failed };

    // Failure is recorded, not thrown. outcome() has to be Opened before the lookup and write
    // methods are used, since the statements may be null otherwise.
    explicit Database(const std::string& path) { _outcome = classify(setUp(path)); }
    ~Database() {
        // sqlite3_close refuses to close a connection that still has statements. The members would
        // be destroyed only after this body, so they are finalized by hand first.
        _select.reset();
        _upsert.reset();
        _delete.reset();
        sqlite3_close(_db);
    }

    Outcome outcome() const { return _outcome; }
    std::string errorMessage() const { return _db ? sqlite3_errmsg(_db) : "out of memory"; }

    // Calls `onValue` with the statement positioned on the value of `key`; false when absent.
    bool lookUp(const std::string& key, const std::function<void(sqlite3_stmt*)>& onValue) {
        StatementUse use(_select.get());
        bindText(use.get(), 1, key);
        // The key is the primary key, so there is at most one row and one step is enough.
        if (sqlite3_step(use.get()) != SQLITE_ROW)
            return false;
        // The value has to be read inside the callback; the statement is reset as soon as this
        // function returns.
        onValue(use.get());
        return true;
    }

    // The callback chooses the SQLite type. The value column declares none, so an integer is
    // stored as an integer and text as text, which getIntegerForKey() relies on.
    void write(const std::string& key, const std::function<void(sqlite3_stmt*, int)>& bindValue) {
        StatementUse use(_upsert.get());
        bindText(use.get(), 1, key);
        bindValue(use.get(), 2);
        sqlite3_step(use.get());
    }

    void remove(const std::string& key) {
        StatementUse use(_delete.get());
        bindText(use.get(), 1, key);
        sqlite3_step(use.get());
    }

private:
    // The settings hold the account e-mail and the sealed password: the file is the owner's
    // alone, like the key file, and SQLite gives its journal files the same mode.
    static bool makeOwnerOnly(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0)
            return false;
        // The mode given to open() applies just to a file it creates, so an existing one is
        // tightened here.
        const bool tightened = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
        ::close(fd);
        return tightened;
    }

    int setUp(const std::string& path) {
        if (!makeOwnerOnly(path))
            return SQLITE_CANTOPEN;
        int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK)
            return rc;
        // Another copy of the program may hold the file for a moment; waiting beats failing.
        sqlite3_busy_timeout(_db, 2000);
        // In WAL mode a NORMAL commit survives a crash of the process; only a power loss can
        // drop the latest commits, and never leaves half of one.
        const char* setup = "PRAGMA journal_mode=WAL;"
                            "PRAGMA synchronous=NORMAL;"
                            "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
        // Opening does not yet read the contents, so a file that is no database at all is first
        // noticed here, as SQLITE_NOTADB.
        if ((rc = sqlite3_exec(_db, setup, nullptr, nullptr, nullptr)) != SQLITE_OK)
            return rc;
        if ((rc = checkIntegrity()) != SQLITE_OK)
            return rc;
        if ((rc = prepare("SELECT value FROM settings WHERE key = ?1", _select)) != SQLITE_OK)
            return rc;
        if ((rc = prepare("INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", _upsert)) != SQLITE_OK)
            return rc;
        return prepare("DELETE FROM settings WHERE key = ?1", _delete);
    }

    // A damaged page further in passes the set-up above and shows only here.
    int checkIntegrity() {
        Statement check;
        int rc = prepare("PRAGMA quick_check", check);
        if (rc != SQLITE_OK)
            return rc;
        rc = sqlite3_step(check.get());
        // Without a row, the step's own code is passed on, so that classify() can tell damage from
        // other errors.
        if (rc != SQLITE_ROW)
            return rc;
        // quick_check answers with the single row "ok" or with rows describing the damage, so the
        // first row decides.
        return columnText(check.get(), 0) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    }

    int prepare(const char* sql, Statement& out) {
        sqlite3_stmt* statement = nullptr;
        const int rc = sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr);
        // On an error SQLite sets the statement to null, so `out` ends up empty and not pointing
        // at an older one.
        out.reset(statement);
        return rc;
    }

    static Outcome classify(int resultCode) {
        if (resultCode == SQLITE_OK)
            return Outcome::Opened;
        return isCorruption(resultCode) ? Outcome::Corrupt : Outcome::Failed;
    }

    sqlite3* _db = nullptr;
    Statement _select;
    Statement _upsert;
    Statement _delete;
    Outcome _outcome = Outcome::Failed;
};

UserDefault& UserDefault::getInstance() {
    static UserDefault instance;
    return instance;
}

// Defined below Database because destroying a unique_ptr to a class needs its full definition.
UserDefault::UserDefault() = default;
UserDefault::~UserDefault() = default;

namespace {

// The file to open for `path`; empty when the writable folder cannot be made.
std::string settingsFile(const std::string& path) {
    if (!path.empty())
        return path;
    FileUtils& files = FileUtils::getInstance();
    if (files.ensureWritablePath())
        return files.getWritablePath() + kDefaultFileName;
    std::fprintf(stderr, "UserDefault: cannot create the folder %s\n", files.getWritablePath().c_str());
    return "";
}

} // namespace

bool UserDefault::open(const std::string& path) {
    // The previous store is closed even if the new one then fails to open, and this also clears
    // _openOnFirstUse, so a failed open is not repeated by each later access.
    close();
    const std::string file = settingsFile(path);
    if (file.empty())
        return false;
    auto database = std::make_unique<Database>(file);
    if (database->outcome() == Database::Outcome::Corrupt) {
        // The connection has to let go of its files before they are renamed.
        database.reset();
        setAside(file);
        std::fprintf(stderr, "UserDefault: %s was not a readable settings store; moved it to %s%s and started anew\n",
                     file.c_str(), file.c_str(), kCorruptSuffix);
        // If this second attempt is not Opened either, the test below reports it and gives up.
        database = std::make_unique<Database>(file);
    }
    if (database->outcome() != Database::Outcome::Opened) {
        std::fprintf(stderr, "UserDefault: cannot open %s: %s\n", file.c_str(), database->errorMessage().c_str());
        return false;
    }
    // Installed only once fully set up, so a non-null _database has all its statements ready.
    _database = std::move(database);
    _path = file;
    return true;
}

void UserDefault::close() {
    // After an explicit close the store stays closed until open() is called; the next getter does
    // not bring it back.
    _openOnFirstUse = false;
    _database.reset();
    _path.clear();
}

bool UserDefault::isOpen() const { return _database != nullptr; }

UserDefault::Database* UserDefault::database() {
    if (!_database && _openOnFirstUse)
        open();
    return _database.get();
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    // Starts as the default and is overwritten only if a row exists, so a stored empty text is
    // returned as empty.
    std::string value = defaultValue;
    if (Database* db = database())
        db->lookUp(key, [&](sqlite3_stmt* row) { value = columnText(row, 0); });
    return value;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    if (Database* db = database())
        db->write(key, [&](sqlite3_stmt* s, int index) { bindText(s, index, value); });
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    int value = defaultValue;
    if (Database* db = database()) {
        db->lookUp(key, [&](sqlite3_stmt* row) {
            // SQLite would turn the text "abc" into 0. Checking the type first returns the default
            // for a value that was not stored as an integer, even though hasKey() is true for it.
            if (sqlite3_column_type(row, 0) == SQLITE_INTEGER)
                value = sqlite3_column_int(row, 0);
        });
    }
    return value;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    if (Database* db = database())
        db->write(key, [&](sqlite3_stmt* s, int index) { sqlite3_bind_int(s, index, value); });
}

bool UserDefault::hasKey(const std::string& key) {
    Database* db = database();
    // The empty callback means just the row's existence counts, whatever its value; with no store
    // open the answer is false.
    return db && db->lookUp(key, [](sqlite3_stmt*) {});
}

void UserDefault::removeKey(const std::string& key) {
    if (Database* db = database())
        db->remove(key);
}

} // namespace engine
