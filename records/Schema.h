#pragma once

#include <vector>

namespace kiemurala {

// The records database's schema, versioned with `PRAGMA user_version`.
// Migration k takes a database from version k - 1 to version k; a new version
// only adds (tables, columns with defaults, indexes), so a game that knows an
// older version still reads and writes a newer database.
struct Migration {
    int version = 0;
    std::vector<const char*> statements;
};

const std::vector<Migration>& schemaMigrations();
// The version this game writes: the last migration's.
int schemaVersion();

}  // namespace kiemurala
