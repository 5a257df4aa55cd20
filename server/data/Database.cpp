// Sections: opening and statements, transactions as savepoints of a group, the group's commit
// on the database thread, what follows a commit.
#include "server/data/Database.h"

#include "server/core/Log.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <sqlite3.h>

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace server {

namespace {

std::atomic<Database::CommitHooks*> g_commitHooks{nullptr};

// Requests join a group until it holds this many changes; the rest wait for the next. A crowd
// is then answered a group at a time instead of all after the last of it.
constexpr std::size_t kMostChangesPerGroup = 64;
// New arrivals (logins) per group: a crowd of them leaves room in every group for the requests
// of the players already in, whose answers would otherwise wait behind the whole crowd.
constexpr std::size_t kMostArrivalsPerGroup = 16;

} // namespace

// ---- opening and statements ----

Database::~Database() {
    finishGroups();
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
    settle();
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
    settle();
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

void Database::reportFailure(int resultCode) {
    if ((resultCode & 0xFF) != SQLITE_CONSTRAINT)
        Log::line("database: %s", sqlite3_errstr(resultCode));
    if (_inTransaction)
        _failed = true;
}

void Database::setCommitHooks(CommitHooks* hooks) { g_commitHooks = hooks; }

// ---- transactions as savepoints of a group ----

bool Database::begin() {
    assert(!_inTransaction && "transactions do not nest");
    assert(!_runningActions && "what follows a commit does not change the database");
    settle();
    if (!_groupOpen && !openGroup())
        return false;
    if (!execute("SAVEPOINT change"))
        return false;
    _inTransaction = true;
    _failed = false;
    return true;
}

bool Database::end(bool keep) {
    const bool kept = keep && !_failed && execute("RELEASE change");
    if (!kept && !sqlite3_get_autocommit(_db)) {
        execute("ROLLBACK TO change");
        execute("RELEASE change");
    }
    _inTransaction = false;
    std::vector<std::function<void()>> actions;
    actions.swap(_transactionActions);
    if (sqlite3_get_autocommit(_db)) {
        // A failure grave enough (disk full, I/O error) made SQLite abandon the whole group.
        if (_groupChanges > 0)
            stopWithGroupLost("a failed change took the open group of changes with it");
        _groupOpen = false;
        std::vector<std::function<void()>> waiting;
        waiting.swap(_groupActions);
        for (auto& action : waiting)
            action();
        return false;
    }
    if (kept) {
        ++_groupChanges;
        for (auto& action : actions)
            _groupActions.push_back(std::move(action));
    }
    if (!_io)
        return closeGroup() && kept;
    return kept;
}

bool Database::openGroup() {
    if (!execute("BEGIN IMMEDIATE"))
        return false;
    _groupOpen = true;
    _groupChanges = 0;
    _groupArrivals = 0;
    // Posted behind the work already queued: everything of this turn joins the group.
    if (_io)
        boost::asio::post(*_io, [this] { closeGroup(); });
    return true;
}

bool Database::closeGroup() {
    if (!_groupOpen)
        return true;
    _groupOpen = false;
    std::vector<std::function<void()>> actions;
    actions.swap(_groupActions);
    const std::size_t changes = _groupChanges;
    _groupChanges = 0;
    if (_io && changes > 0) {
        _syncPending = true;
        _syncActions = std::move(actions);
        // The loop may have nothing else to wait for; it must not end before the sync does.
        _io->get_executor().on_work_started();
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _commitChanges = changes;
            _commitRequested = true;
            _syncing = true;
        }
        _wake.notify_all();
        return true;
    }
    // A group of one (no event loop yet), or one whose changes were all rolled back: nothing to
    // wait for on another thread.
    if (!execute("COMMIT")) {
        if (!sqlite3_get_autocommit(_db))
            execute("ROLLBACK");
        return false;
    }
    _runningActions = true;
    for (auto& action : actions)
        action();
    _runningActions = false;
    return true;
}

// ---- the group's commit on the database thread ----

void Database::commitInGroups(boost::asio::io_context& io) {
    assert(!_io && !_groupOpen);
    _io = &io;
    _stopCommitter = false;
    _committer = std::thread([this] { commitLoop(); });
}

void Database::commitLoop() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _commitRequested || _stopCommitter; });
        if (!_commitRequested)
            return;
        const std::size_t changes = _commitChanges;
        lock.unlock();
        std::string problem;
        const bool committed = commit(changes, problem);
        lock.lock();
        _committed = committed;
        _commitProblem = std::move(problem);
        _commitRequested = false;
        _syncing = false;
        _wake.notify_all();
        boost::asio::post(*_io, [this] { onSynced(); });
        _io->get_executor().on_work_finished();
    }
}

bool Database::commit(std::size_t changes, std::string& problem) {
    CommitHooks* hooks = g_commitHooks.load();
    if (hooks && !hooks->beforeCommit(changes)) {
        problem = "refused by a test";
        return false;
    }
    char* message = nullptr;
    const int result = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        problem = message ? message : sqlite3_errstr(result);
        sqlite3_free(message);
        return false;
    }
    if (hooks)
        hooks->afterCommit(changes);
    return true;
}

void Database::finishGroups() {
    if (!_io)
        return;
    for (;;) {
        settle();
        runWaitingJobs();
        if (!_groupOpen)
            break;
        closeGroup();
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopCommitter = true;
    }
    _wake.notify_all();
    _committer.join();
    _io = nullptr;
}

// ---- what follows a commit ----

void Database::afterCommit(std::function<void()> action) {
    assert(_inTransaction && "afterCommit outside a transaction");
    _transactionActions.push_back(std::move(action));
}

void Database::whenDurable(std::function<void()> action) {
    if (_groupOpen) {
        _groupActions.push_back(std::move(action));
    } else if (_syncPending) {
        _syncActions.push_back(std::move(action));
    } else {
        action();
    }
}

void Database::whenFree(std::function<void()> job, Queue queue) {
    std::deque<std::function<void()>>& waiting = _waitingJobs[static_cast<std::size_t>(queue)];
    if (!_syncPending && waiting.empty() && mayJoin(queue)) {
        run(std::move(job), queue);
        return;
    }
    waiting.push_back(std::move(job));
}

// Only an open group is ever full: its commit, already posted, lets the next group begin.
bool Database::mayJoin(Queue queue) const {
    if (!_groupOpen)
        return true;
    return _groupChanges < kMostChangesPerGroup && (queue == Queue::Players || _groupArrivals < kMostArrivalsPerGroup);
}

void Database::run(std::function<void()> job, Queue queue) {
    job();
    if (queue == Queue::Arrivals && _groupOpen)
        ++_groupArrivals;
}

bool Database::busy() const {
    return _groupOpen || _syncPending || !_waitingJobs[0].empty() || !_waitingJobs[1].empty();
}

void Database::settle() {
    if (!_syncPending)
        return;
    if (_syncing) {
        std::unique_lock<std::mutex> lock(_mutex);
        _wake.wait(lock, [this] { return !_commitRequested; });
    }
    finishSync();
}

void Database::onSynced() {
    finishSync();
    runWaitingJobs();
}

void Database::finishSync() {
    if (!_syncPending || _syncing)
        return;
    _syncPending = false;
    bool committed = false;
    std::string problem;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        committed = _committed;
        problem = _commitProblem;
    }
    if (!committed) {
        const std::string what = "the commit of a group of changes failed (" + problem + ")";
        stopWithGroupLost(what.c_str());
    }
    std::vector<std::function<void()>> actions;
    actions.swap(_syncActions);
    _runningActions = true;
    for (auto& action : actions)
        action();
    _runningActions = false;
}

void Database::runWaitingJobs() {
    for (;;) {
        if (_syncPending)
            return;
        std::deque<std::function<void()>>& players = _waitingJobs[static_cast<std::size_t>(Queue::Players)];
        std::deque<std::function<void()>>& arrivals = _waitingJobs[static_cast<std::size_t>(Queue::Arrivals)];
        const Queue queue = !players.empty() && mayJoin(Queue::Players) ? Queue::Players : Queue::Arrivals;
        std::deque<std::function<void()>>& waiting = queue == Queue::Players ? players : arrivals;
        if (waiting.empty() || !mayJoin(queue))
            return;
        std::function<void()> job = std::move(waiting.front());
        waiting.pop_front();
        run(std::move(job), queue);
    }
}

void Database::stopWithGroupLost(const char* what) {
    Log::line("database: %s; stopping without sending what it held back, as memory and disk no longer agree", what);
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace server
