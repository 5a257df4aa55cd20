#pragma once

#include "server/data/Statement.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace boost::asio {
class io_context;
}

namespace server {

// The server's SQLite file in WAL mode with full syncs, so a change is on disk before anyone is
// told about it. Every query is a cached prepared statement; every change runs in a transaction.
//
// Group commit. Once `commitInGroups` has been called, the transactions that finish within one
// turn of the event loop are committed together, with one sync for all of them: each
// `transaction` is a savepoint inside one open write transaction (the group), and a step posted
// at the first of them closes the group at the end of the turn and hands its COMMIT to a thread
// of the database's own. A body that fails rolls back its own savepoint and nothing else. A group
// takes requests until it holds a few dozen changes; later ones wait for the next group, so that
// a crowd is answered group by group rather than all after the last of it.
//
// What may be said when. Nothing the server sends may get ahead of the data it reveals: a reply
// read from the group's uncommitted rows is as premature as the reply to the change itself. So
// while a group is open or its commit is in flight, every action queued with `whenDurable` (the
// connections route every packet through it) waits for that commit, in the order queued;
// `afterCommit` actions of a transaction join the same queue when the savepoint is kept and
// are dropped when it is rolled back. With nothing pending, `whenDurable` runs at once.
//
// The database thread. During a sync the connection belongs to that thread. Incoming requests
// wait with `whenFree` and run in order when the sync is over, as the next group (the requests of
// players already in before new logins, of which each group takes only a few); requests that
// touch no data (the heartbeat) do not wait, and neither do the sockets, which have threads of
// their own. Anything else that reaches for the database meanwhile (a table's timer) waits in
// `settle` for the sync to end: correct, if briefly blocking. The connection is thus only ever
// used by one thread at a time, the hand-over being ordered by `_mutex`.
//
// When the group's COMMIT itself fails. Everything done in memory on the strength of the group's
// changes (seats, hands, balances in replies held back) now disagrees with the disk, and what
// SQLite kept of the group is not knowable from here. Carrying on would serve players from a
// state that never happened, or tell them of changes that are not there. So no reply or push of
// the group is sent, and the server stops at once with one line in the log, as a database that
// cannot sync must: on restart it starts from what the disk holds, where every confirmed change
// is. The same holds when a failing statement makes SQLite abandon the whole open group.
class Database {
public:
    // Points a test server uses to delay or end a commit; run on the thread that commits. None
    // are installed in the normal program.
    class CommitHooks {
    public:
        virtual ~CommitHooks() = default;
        // Before the COMMIT of a group of `changes` transactions; false makes the COMMIT fail.
        virtual bool beforeCommit(std::size_t changes) = 0;
        virtual void afterCommit(std::size_t changes) = 0;
    };

    // Who waits for the connection: players already in go before new arrivals.
    enum class Queue { Players, Arrivals };

    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool open(const std::string& path, std::string& error);
    // From now on transactions are committed in groups, the syncs on a thread of their own, and
    // what follows a commit is posted to `io`, the one thread that uses the database otherwise.
    void commitInGroups(boost::asio::io_context& io);
    // Commits what is open and pending, waits for it and stops the database thread.
    void finishGroups();

    // A use of the prepared statement for `sql`, prepared on first use. The text is always a
    // constant of the program; values go in through the bind calls.
    Statement prepare(const std::string& sql);

    // Runs `body` as one transaction. A false return or any failed statement rolls it back.
    // Returns whether its changes were kept: committed, or in grouped mode part of the open
    // group, whose commit comes before anything queued after it is sent.
    template <class Body>
    bool transaction(Body&& body) {
        if (!begin())
            return false;
        const bool wanted = body();
        return end(wanted);
    }
    // Queued inside a transaction: runs once it has committed, never after a roll-back. This is
    // how replies and pushes wait for the data they announce to be durable. Actions read and
    // send; they do not change the database.
    void afterCommit(std::function<void()> action);
    // Runs `action` once everything changed so far is durable: at once when nothing is pending.
    void whenDurable(std::function<void()> action);
    // Runs `job` at once unless a sync is in flight, jobs of its queue wait already or the open
    // group is full; else after them, in a later group.
    void whenFree(std::function<void()> job, Queue queue = Queue::Players);
    // Whether a group's commit is in flight or jobs wait for the connection.
    bool busy() const;
    // Blocks until no commit is in flight, then runs what followed it.
    void settle();

    // Fixed statements without parameters (pragmas, the schema).
    bool execute(const char* sql);

    void reportFailure(int resultCode);

    // For test servers only.
    static void setCommitHooks(CommitHooks* hooks);

private:
    bool begin();
    bool end(bool keep);
    bool openGroup();
    // Hands the group's COMMIT to the database thread; without an event loop commits it here.
    bool closeGroup();
    // On the database thread.
    void commitLoop();
    bool commit(std::size_t changes, std::string& problem);
    // Back on the event loop after a sync: the actions of the committed group, then the jobs.
    void onSynced();
    void finishSync();
    void runWaitingJobs();
    bool mayJoin(Queue queue) const;
    void run(std::function<void()> job, Queue queue);
    [[noreturn]] void stopWithGroupLost(const char* what);

    sqlite3* _db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> _statements;
    bool _inTransaction = false;
    bool _failed = false;
    std::vector<std::function<void()>> _transactionActions;

    boost::asio::io_context* _io = nullptr;
    bool _groupOpen = false;
    std::size_t _groupChanges = 0;
    std::vector<std::function<void()>> _groupActions;
    // The group whose commit is in flight or whose actions have not run yet.
    bool _syncPending = false;
    std::vector<std::function<void()>> _syncActions;
    std::size_t _groupArrivals = 0;
    std::deque<std::function<void()>> _waitingJobs[2];
    bool _runningActions = false;

    std::thread _committer;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::atomic<bool> _syncing{false};
    bool _commitRequested = false;
    std::size_t _commitChanges = 0;
    bool _committed = false;
    std::string _commitProblem;
    bool _stopCommitter = false;
};

} // namespace server
