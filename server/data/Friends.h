#pragma once

#include <cstdint>
#include <vector>

namespace server {

class Clock;
class Database;

// Each player's own friend list. Adding someone puts them on your list; they are told and may
// add you back, which makes the friendship mutual.
class Friends {
public:
    Friends(Database& database, const Clock& clock);

    bool isFriend(std::int32_t uid, std::int32_t friendUid);
    int count(std::int32_t uid);
    // In ascending uid.
    std::vector<std::int32_t> list(std::int32_t uid);
    // Inside a transaction.
    bool add(std::int32_t uid, std::int32_t friendUid);
    // False when `friendUid` was not on the list.
    bool remove(std::int32_t uid, std::int32_t friendUid);

private:
    Database& _database;
    const Clock& _clock;
};

} // namespace server
