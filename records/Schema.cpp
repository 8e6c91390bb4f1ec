#include "records/Schema.h"

namespace kiemurala {

const std::vector<Migration>& schemaMigrations() {
    static const std::vector<Migration> migrations{
        {1,
         {
             // One row per game played from "Valmis!" to its end.
             "CREATE TABLE games ("
             " id INTEGER PRIMARY KEY,"
             " field TEXT NOT NULL,"      // SHA-256 of the field file, lowercase hex
             " started TEXT NOT NULL,"    // UTC, ISO 8601
             " outcome TEXT NOT NULL,"    // 'won' or the death message
             " ticks INTEGER NOT NULL,"   // movement ticks played
             " length INTEGER NOT NULL,"  // the worm's length at the end
             " win_length INTEGER NOT NULL,"
             " interval_ms INTEGER NOT NULL,"
             " route TEXT NOT NULL)",  // the keys typed, one line a step: "TICK: KEYS"
                                       // A field's games, wins and fastest win, read from the index alone.
             "CREATE INDEX games_by_field ON games (field, outcome, ticks, started)",
         }},
        {2,
         {
             // 1 when the coach showed a hint during the game; games from before it have none.
             "ALTER TABLE games ADD COLUMN hinted INTEGER NOT NULL DEFAULT 0",
         }},
        {3,
         {
             // What the solver answered of a field's shortest win, so that no field is solved twice.
             "CREATE TABLE shortest ("
             " field TEXT PRIMARY KEY,"          // SHA-256 of the field file, lowercase hex, as in games
             " answer TEXT NOT NULL,"            // 'shortest', 'found', 'cannot' or 'undecided'
             " ticks INTEGER,"                   // the route's movement ticks: for 'shortest' and 'found'
             " route TEXT,"                      // the route's keys, one line a step: "TICK: KEYS"
             " state_budget INTEGER NOT NULL,"   // the largest budget searched with: states,
             " memory_budget INTEGER NOT NULL,"  // bytes of tables,
             " time_limit_ms INTEGER NOT NULL,"  // and time
             " solved TEXT NOT NULL)",           // UTC, ISO 8601
         }},
    };
    return migrations;
}

int schemaVersion() {
    return schemaMigrations().back().version;
}

}  // namespace kiemurala
