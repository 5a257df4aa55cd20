#pragma once

#include <memory>
#include <string>

namespace engine {

// The key-value settings store of the process, kept in an SQLite file. Each write is committed
// on its own, so a crash keeps every write that returned and never half of one. A file that is
// not a readable store is moved aside to "<file>.corrupt" and a new store is started.
class UserDefault {
public:
    static UserDefault& getInstance();
    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    // Closes the current file and opens `path`; the empty path means "settings.db" in the
    // writable folder, which is also what the first access opens when nothing was opened.
    bool open(const std::string& path = "");
    // From here on, until the next open(), reads give their defaults and writes are dropped.
    void close();
    bool isOpen() const;
    // The file in use; empty while closed.
    const std::string& getPath() const { return _path; }

    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setStringForKey(const std::string& key, const std::string& value);
    // A value stored as text reads as `defaultValue`.
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setIntegerForKey(const std::string& key, int value);
    bool hasKey(const std::string& key);
    void removeKey(const std::string& key);

private:
    class Database;

    UserDefault();
    Database* database();

    std::unique_ptr<Database> _database;
    std::string _path;
    bool _openOnFirstUse = true;
};

} // namespace engine
