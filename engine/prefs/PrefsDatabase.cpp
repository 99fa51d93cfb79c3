#include "engine/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace engine {
namespace {

// Stored in the `type` column; the value column has no affinity, so SQLite keeps what we bind.
enum TypeCode : int { kInt = 0, kFloat = 1, kString = 2 };

constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs ("
                                     " key TEXT PRIMARY KEY NOT NULL,"
                                     " type INTEGER NOT NULL CHECK (type IN (0, 1, 2)),"
                                     " value)";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

PrefsDatabase::Failure Classify(int rc) {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
        return PrefsDatabase::Failure::Unavailable;
    default:
        return PrefsDatabase::Failure::Unusable;
    }
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

// Rows edited by hand (or by a future layout) may not match their declared type; such rows are
// skipped rather than misread.
std::optional<PrefValue> ReadValue(sqlite3_stmt* stmt) {
    const int type = sqlite3_column_int(stmt, 1);
    const int storage = sqlite3_column_type(stmt, 2);
    if (type == kInt && storage == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return PrefValue(static_cast<int32_t>(v));
    }
    if (type == kFloat && storage == SQLITE_FLOAT) {
        const double v = sqlite3_column_double(stmt, 2);
        if (std::isfinite(v) && std::fabs(v) > static_cast<double>(FLT_MAX))
            return std::nullopt;
        return PrefValue(static_cast<float>(v));
    }
    // SQLite stores a bound NaN as NULL.
    if (type == kFloat && storage == SQLITE_NULL)
        return PrefValue(std::numeric_limits<float>::quiet_NaN());
    if (type == kString && storage == SQLITE_TEXT)
        return PrefValue(ColumnText(stmt, 2));
    return std::nullopt;
}

// Runs the integrity check on `db`; empty when it passed, else why not (`rc` says how it failed).
std::string IntegrityProblem(sqlite3* db, int& rc);

// `file` as an SQLite URI, with the characters a URI gives meaning to escaped.
std::string FileUri(const std::filesystem::path& file) {
    std::string out = "file:";
    for (unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Integrity reports span lines; the log wants one.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    constexpr size_t kMax = 300;
    if (text.size() > kMax)
        text = text.substr(0, kMax) + "...";
    return text;
}

std::string IntegrityProblem(sqlite3* db, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(8)", -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> check(raw, sqlite3_finalize);
    if (rc != SQLITE_OK)
        return sqlite3_errmsg(db);
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW)
        return sqlite3_errmsg(db);
    std::string verdict = ColumnText(check.get(), 0);
    if (verdict == "ok")
        return {};
    while (sqlite3_step(check.get()) == SQLITE_ROW)
        verdict += "\n" + ColumnText(check.get(), 0);
    rc = SQLITE_CORRUPT;
    return "integrity check failed: " + OneLine(verdict);
}

} // namespace

void PrefsDatabase::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void PrefsDatabase::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

PrefsDatabase::PrefsDatabase(DbPtr db) : db_(std::move(db)) {}

PrefsDatabase::~PrefsDatabase() = default;

std::string PrefsDatabase::ErrorText() const {
    return sqlite3_errmsg(db_.get());
}

bool PrefsDatabase::Exec(const char* sql, std::string& error) {
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    error = ErrorText();
    return false;
}

bool PrefsDatabase::Prepare(const char* sql, StmtPtr& out, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr);
    out.reset(raw);
    if (rc == SQLITE_OK)
        return true;
    error = ErrorText();
    return false;
}

PrefsDatabase::OpenResult PrefsDatabase::Open(const std::filesystem::path& file) {
    OpenResult result;
    std::error_code ec;
    const bool existed = std::filesystem::exists(file, ec);
    auto fail = [&](int rc, std::string reason) {
        result.failure = existed ? Classify(rc) : Failure::CannotCreate;
        result.reason = std::move(reason);
        result.database.reset();
        result.rows.clear();
        result.skippedKeys.clear();
        return std::move(result);
    };

    sqlite3* raw = nullptr;
    const int openRc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr db(raw);
    if (openRc != SQLITE_OK)
        return fail(openRc, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(openRc));
    sqlite3_extended_result_codes(db.get(), 1);
    // Another instance of the game may be mid-flush.
    sqlite3_busy_timeout(db.get(), 2000);
    if (sqlite3_db_readonly(db.get(), "main") == 1)
        return fail(SQLITE_READONLY, "the file is read-only");

    std::unique_ptr<PrefsDatabase> self(new PrefsDatabase(std::move(db)));
    sqlite3* conn = self->db_.get();
    std::string error;

    // The first read also tells a file that is not a database. Nothing is written before the
    // file has proved to be a store (or empty), so a file moved aside keeps its exact bytes.
    StmtPtr check;
    if (!self->Prepare("PRAGMA integrity_check(8)", check, error))
        return fail(sqlite3_extended_errcode(conn), error);
    int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW)
        return fail(rc, self->ErrorText());
    std::string verdict = ColumnText(check.get(), 0);
    if (verdict != "ok") {
        while (sqlite3_step(check.get()) == SQLITE_ROW)
            verdict += "\n" + ColumnText(check.get(), 0);
        return fail(SQLITE_CORRUPT, "integrity check failed: " + OneLine(verdict));
    }
    check.reset();

    StmtPtr exists;
    if (!self->Prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", exists, error))
        return fail(sqlite3_extended_errcode(conn), error);
    rc = sqlite3_step(exists.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return fail(rc, self->ErrorText());
    const bool hasTable = rc == SQLITE_ROW;
    exists.reset();

    if (!self->Exec("PRAGMA synchronous=FULL", error))
        return fail(sqlite3_extended_errcode(conn), error);
    if (!hasTable) {
        // A new store holds nothing: the journal mode and the table come with the first write,
        // so opening one costs no commit (and no fsync) at start-up.
        self->tableMissing_ = true;
        result.database = std::move(self);
        return result;
    }
    StmtPtr select;
    if (!self->Prepare(kSelectAll, select, error))
        return fail(SQLITE_CORRUPT, "unexpected table layout: " + error);
    if (!self->Exec("PRAGMA journal_mode=WAL", error))
        return fail(sqlite3_extended_errcode(conn), error);

    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key = ColumnText(select.get(), 0);
        if (auto value = ReadValue(select.get()))
            result.rows.push_back({std::move(key), std::move(*value)});
        else
            result.skippedKeys.push_back(std::move(key));
    }
    if (rc != SQLITE_DONE)
        return fail(rc, self->ErrorText());
    select.reset();

    if (!self->PrepareWrites(error))
        return fail(SQLITE_CORRUPT, "unexpected table layout: " + error);

    result.database = std::move(self);
    return result;
}

PrefsDatabase::OpenResult PrefsDatabase::ReadOnly(const std::filesystem::path& file, bool fileOnly) {
    OpenResult result;
    auto fail = [&](std::string reason) {
        result.failure = Failure::Unusable;
        result.reason = std::move(reason);
        result.rows.clear();
        result.skippedKeys.clear();
        return std::move(result);
    };
    // Without a journal beside it (a clean exit leaves none) the file alone is read as it is
    // (immutable), so nothing is created next to a store the game may not touch. A journal left by
    // a killed run is read through SQLite's WAL index; a read-only folder may not allow that index,
    // and the file alone is read then.
    std::error_code ec;
    const bool journal = !fileOnly && std::filesystem::exists(file.string() + "-wal", ec);
    std::string reason;
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        if (!journal && std::string_view(mode) != "?immutable=1")
            continue;
        sqlite3* raw = nullptr;
        const std::string uri = FileUri(file) + mode;
        int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        DbPtr db(raw);
        if (rc != SQLITE_OK) {
            reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
            continue;
        }
        sqlite3_busy_timeout(db.get(), 2000);
        reason = IntegrityProblem(db.get(), rc);
        if (!reason.empty()) {
            if (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB)
                return fail(reason);
            continue;
        }
        sqlite3_stmt* rawSelect = nullptr;
        if (sqlite3_prepare_v2(db.get(), kSelectAll, -1, &rawSelect, nullptr) != SQLITE_OK) {
            // A fresh file that never got its table holds nothing.
            reason = sqlite3_errmsg(db.get());
            if (reason.find("no such table") != std::string::npos)
                return result;
            return fail("unexpected table layout: " + reason);
        }
        StmtPtr select(rawSelect);
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            std::string key = ColumnText(select.get(), 0);
            if (auto value = engine::ReadValue(select.get()))
                result.rows.push_back({std::move(key), std::move(*value)});
            else
                result.skippedKeys.push_back(std::move(key));
        }
        if (rc == SQLITE_DONE)
            return result;
        reason = sqlite3_errmsg(db.get());
        result.rows.clear();
        result.skippedKeys.clear();
    }
    return fail(reason);
}

bool PrefsDatabase::PrepareWrites(std::string& error) {
    return Prepare(kUpsert, upsert_, error) && Prepare(kDelete, erase_, error);
}

bool PrefsDatabase::Write(bool clearFirst, const std::vector<Change>& changes, std::string& error) {
    sqlite3* conn = db_.get();
    auto abort = [&](std::string why) {
        error = std::move(why);
        sqlite3_reset(upsert_.get());
        sqlite3_reset(erase_.get());
        if (!sqlite3_get_autocommit(conn))
            sqlite3_exec(conn, "ROLLBACK", nullptr, nullptr, nullptr);
        if (tableMissing_) {
            // The table may have gone with the rollback; the statements are made again next time.
            upsert_.reset();
            erase_.reset();
        }
        return false;
    };
    // The journal mode cannot change inside a transaction; WAL stays set in the file once made.
    if (tableMissing_ && !Exec("PRAGMA journal_mode=WAL", error))
        return abort(error);
    // IMMEDIATE takes the write lock up front, so a busy store fails here and not halfway.
    if (!Exec("BEGIN IMMEDIATE", error))
        return abort(error);
    // A new store gets its table in the same transaction as its first values: one commit.
    if (tableMissing_ && (!Exec(kCreateTable, error) || !PrepareWrites(error)))
        return abort(error);
    if (clearFirst && !Exec("DELETE FROM prefs", error))
        return abort(error);

    for (const Change& change : changes) {
        sqlite3_stmt* stmt = change.value ? upsert_.get() : erase_.get();
        sqlite3_bind_text64(stmt, 1, change.key.data(), change.key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        if (change.value) {
            if (const auto* i = std::get_if<int32_t>(&*change.value)) {
                sqlite3_bind_int(stmt, 2, kInt);
                sqlite3_bind_int64(stmt, 3, *i);
            } else if (const auto* f = std::get_if<float>(&*change.value)) {
                sqlite3_bind_int(stmt, 2, kFloat);
                sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
            } else {
                const auto& s = std::get<std::string>(*change.value);
                sqlite3_bind_int(stmt, 2, kString);
                sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            }
        }
        const int rc = sqlite3_step(stmt);
        std::string stepError = rc == SQLITE_DONE ? std::string() : ErrorText();
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE)
            return abort(std::move(stepError));
    }
    if (!Exec("COMMIT", error))
        return abort(error);
    tableMissing_ = false;
    return true;
}

} // namespace engine
