#pragma once

#include "engine/prefs/PrefValue.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The SQLite file behind a PreferencesStore: opening it with checks, reading every row, and writing
// a batch of changes as one transaction. WAL journal with synchronous=FULL: a commit is on disk
// when Write returns, so neither a killed process nor a power cut loses a completed flush, and a
// half-written transaction is discarded on the next open. Opening writes nothing: a new file gets
// its table with its first write. Flushes are rare (seconds apart), so
// the extra fsync of FULL over NORMAL costs nothing that matters.
// Main thread only.
class PrefsDatabase {
public:
    // Why an open failed.
    enum class Failure {
        None,
        Unusable,    // the file exists but cannot serve as a store: move it aside
        Unavailable, // busy, read-only or out of memory: leave the file alone
        CannotCreate
    };
    // One row as read at open.
    struct Row {
        std::string key;
        PrefValue value;
    };
    // One pending change: a value to write, or nullopt to delete the key.
    struct Change {
        std::string key;
        std::optional<PrefValue> value;
    };
    // Result of Open.
    struct OpenResult {
        std::unique_ptr<PrefsDatabase> database; // null on failure
        std::vector<Row> rows;                   // every valid row
        std::vector<std::string> skippedKeys;    // rows whose stored value does not fit their type
        Failure failure = Failure::None;
        std::string reason; // what was wrong, for the error message
    };

    // Opens or creates `file`, checks its integrity and layout, and reads every row.
    static OpenResult Open(const std::filesystem::path& file);
    // Reads every row of an existing `file` without writing anything (no table, no journal), for a
    // store the game cannot write. `database` stays null; `failure` is Unusable when the file is
    // not a readable store. Nothing is created beside the file unless a journal left by a killed
    // run must be read through SQLite's WAL index; with `fileOnly`, not even then.
    static OpenResult ReadOnly(const std::filesystem::path& file, bool fileOnly = false);

    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Applies `changes` (after deleting every row when `clearFirst`) in one transaction. On failure
    // nothing is written, `error` says why and the database is unchanged.
    bool Write(bool clearFirst, const std::vector<Change>& changes, std::string& error);

private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
    using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

    explicit PrefsDatabase(DbPtr db);
    bool Exec(const char* sql, std::string& error);
    bool Prepare(const char* sql, StmtPtr& out, std::string& error);
    bool PrepareWrites(std::string& error);
    std::string ErrorText() const;

    // Finalized before the connection closes (member order).
    DbPtr db_;
    StmtPtr upsert_;
    StmtPtr erase_;
    bool tableMissing_ = false; // a new store: no table (nor WAL) until the first write
};

} // namespace engine
