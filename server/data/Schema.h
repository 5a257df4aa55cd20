#pragma once

namespace server {

class Database;

// Creates the tables of a new database and upgrades an older one.
class Schema {
public:
    static bool apply(Database& database);
};

} // namespace server
