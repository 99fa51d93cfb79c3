/*
 * Serves preferences from a map in memory, filled once when the database opens and written back by
 * flushes. Setters and deletions change the map and mark the key as dirty; Save turns the marks
 * into a list of changes and drops them once the write has succeeded. Opening falls back step by
 * step: a writable database, then a read-only load, then moving an unusable file aside and trying
 * again. When wantsDisk_ is set but database_ is null, values live in memory and Save returns
 * false.
 */
#include "engine/prefs/PreferencesStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsDatabase.h"

#include <cstdlib>
#include <ctime>
#include <system_error>
#include <vector>

namespace engine {
namespace {

std::string Quoted(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

// The stamp has whole seconds, so two calls within one second give the same text; FreeAsideName
// adds a counter for that case.
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Appends to the full name instead of replacing the extension: "prefs.db" with "-wal" gives
// "prefs.db-wal", the name SQLite uses for its journal.
std::filesystem::path WithSuffix(const std::filesystem::path& p, const std::string& suffix) {
    return std::filesystem::path(p.string() + suffix);
}

// A name next to `file` that nothing uses yet, so an earlier aside copy is never overwritten.
std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
    // Taken once, so candidates differ only in their counter: the bare stamp first, then "-1",
    // "-2" and so on.
    const std::string base = ".corrupt-" + UtcStamp();
    std::error_code ec;
    for (int n = 0;; ++n) {
        const std::string suffix = n == 0 ? base : base + "-" + std::to_string(n);
        const auto candidate = WithSuffix(file, suffix);
        if (!std::filesystem::exists(candidate, ec) &&
            !std::filesystem::exists(WithSuffix(candidate, "-wal"), ec))
            return candidate;
    }
}

} // namespace

// wantsDisk_ is set before anything can fail, so an early return leaves a store whose Save reports
// failure, unlike one from InMemory.
PreferencesStore::PreferencesStore(std::filesystem::path folder) : wantsDisk_(true) {
    if (folder.empty()) {
        Log::Error("Preferences store: no data folder is known (set XDG_DATA_HOME or HOME, or give a data "
                   "folder); keeping values in memory only, changes will not be saved.");
        return;
    }
    // Set before the folder is created, so path() names the intended file even when opening fails.
    file_ = folder / kFileName;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error("Preferences store: cannot create the data folder " + Quoted(folder) + " (" +
                   ec.message() + "); keeping values in memory only, changes will not be saved.");
        return;
    }
    OpenFile();
}

PreferencesStore::PreferencesStore(MemoryTag) {}

std::unique_ptr<PreferencesStore> PreferencesStore::InMemory() {
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<PreferencesStore>(new PreferencesStore(MemoryTag{}));
}

PreferencesStore::~PreferencesStore() {
    // Prefs is told first, while the store is still whole; the last flush follows.
    Prefs::StoreDestroyed(this);
    if (HasUnsavedChanges())
        Save();
}

std::filesystem::path PreferencesStore::DefaultFolder(std::string_view appName) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An unset, empty or relative value fails this test and falls through to HOME.
    if (xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / appName;
    const char* home = std::getenv("HOME");
    if (home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".local" / "share" / appName;
    return {};
}

// The second attempt exists for one case: the first found an unusable file and moved it aside, so
// the path is free for a fresh database. If that one is unusable too, the store stays in memory.
void PreferencesStore::OpenFile() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto opened = PrefsDatabase::Open(file_);
        if (opened.database) {
            database_ = std::move(opened.database);
            Take(opened);
            return;
        }
        // A store the game cannot write (read-only file or folder, full or locked disk) still holds
        // the player's values: read them and keep this run's changes in memory.
        std::error_code ec;
        if (std::filesystem::exists(file_, ec)) {
            // A file that looked unusable is read without side files, so one moved aside after all
            // goes with its exact bytes.
            auto read = PrefsDatabase::ReadOnly(file_, opened.failure == PrefsDatabase::Failure::Unusable);
            // database_ stays null on this path, which is what switches saving off: Save returns
            // false and Tick does nothing.
            if (read.failure == PrefsDatabase::Failure::None) {
                Take(read);
                Log::Error("Preferences store " + Quoted(file_) + " cannot be written (" + opened.reason +
                           "); read " + std::to_string(values_.size()) +
                           " saved values, saving is off: changes this run stay in memory only.");
                return;
            }
        }
        // Only an unusable file is moved aside, and only once; after any other failure the file
        // stays where it is.
        if (opened.failure != PrefsDatabase::Failure::Unusable || attempt > 0) {
            Log::Error("Preferences store " + Quoted(file_) + " cannot be opened (" + opened.reason +
                       "); keeping values in memory only, changes will not be saved.");
            return;
        }
        if (!MoveAside(opened.reason))
            return;
    }
}

// Moves the rows out of the result and marks nothing dirty, so loaded values are not written back.
// A skipped key is left out of the map and reads as the caller's default.
void PreferencesStore::Take(PrefsDatabase::OpenResult& opened) {
    for (auto& row : opened.rows)
        values_.insert_or_assign(std::move(row.key), std::move(row.value));
    for (const auto& key : opened.skippedKeys)
        Log::Warning("Preferences store " + Quoted(file_) + ": ignoring key '" + key +
                     "' whose stored value does not match its type.");
}

bool PreferencesStore::MoveAside(const std::string& reason) {
    const auto aside = FreeAsideName(file_);
    std::error_code ec;
    // The main file goes first: if this rename fails, the side files have not been touched and
    // still sit beside their database.
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        Log::Error("Preferences store " + Quoted(file_) + " is unusable (" + reason +
                   ") and could not be moved aside (" + ec.message() +
                   "); keeping values in memory only, changes will not be saved.");
        return false;
    }
    // The journal files belong to the bad file; a fresh store must not pick them up.
    for (const char* side : {"-wal", "-shm"}) {
        // SQLite finds a journal by the database's name, so the side files take the aside name as
        // well and stay paired with the old file.
        const auto from = WithSuffix(file_, side);
        if (std::filesystem::exists(from, ec))
            std::filesystem::rename(from, WithSuffix(aside, side), ec);
    }
    Log::Error("Preferences store " + Quoted(file_) + " is unusable (" + reason + "); moved it to " +
               Quoted(aside) + " and starting with defaults.");
    return true;
}

// The lookup takes the string_view directly because the map compares with std::less<>. Nothing is
// converted: a key holding the float 3.0 gives the default here, not 3.
int32_t PreferencesStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end())
        return std::string(defaultValue);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

// The setters all pass through here. A key is marked once however often it changes, so setting 5
// and then 7 before a flush writes just the 7.
void PreferencesStore::Put(std::string_view key, PrefValue value) {
    values_.insert_or_assign(std::string(key), std::move(value));
    dirtyKeys_.emplace(key);
}

void PreferencesStore::SetInt(std::string_view key, int32_t value) {
    Put(key, value);
}

void PreferencesStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}

void PreferencesStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

bool PreferencesStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// An absent key returns early and causes no flush. Otherwise the mark outlives the value, and a
// marked key without a value is how Save recognises a deletion.
void PreferencesStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end())
        return;
    values_.erase(it);
    dirtyKeys_.emplace(key);
}

// Older marks are dropped because the clear covers them. Setting "a", calling DeleteAll and then
// setting "b" leaves a clear and "b" for the next flush.
void PreferencesStore::DeleteAll() {
    values_.clear();
    dirtyKeys_.clear();
    clearPending_ = true;
}

bool PreferencesStore::Save() {
    // A store from InMemory has nothing to write, so it forgets its marks and reports success.
    if (!wantsDisk_) {
        dirtyKeys_.clear();
        clearPending_ = false;
        return true;
    }
    // Tested before looking for changes, so a store without its database returns false even when
    // nothing is pending.
    if (!database_)
        return false;
    if (!HasUnsavedChanges())
        return true;

    std::vector<PrefsDatabase::Change> changes;
    changes.reserve(dirtyKeys_.size());
    for (const auto& key : dirtyKeys_) {
        const auto it = values_.find(key);
        // The current value is read at flush time; nullopt stands for a key that was deleted.
        changes.push_back({key, it == values_.end() ? std::nullopt : std::optional<PrefValue>(it->second)});
    }
    std::string error;
    // On failure the marks and the pending clear are kept, so the next Save sends the same changes
    // along with newer ones.
    if (!database_->Write(clearPending_, changes, error)) {
        // Retries come every few seconds: a lasting fault (full or locked disk) is told once.
        if (error != reportedSaveError_)
            Log::Error("Preferences store " + Quoted(file_) + ": could not save changes (" + error +
                       "); they are kept and saving will be retried.");
        reportedSaveError_ = error;
        return false;
    }
    if (!reportedSaveError_.empty())
        Log::Info("Preferences store " + Quoted(file_) + ": saving works again.");
    // Forgetting the old error lets the same fault be logged again if it returns after a good
    // flush.
    reportedSaveError_.clear();
    dirtyKeys_.clear();
    clearPending_ = false;
    return true;
}

// Without the reset, a clock that falls from 500 to 0 would hold back automatic flushes until 502
// at the default interval.
void PreferencesStore::Tick(double realTime) {
    // A new engine restarts real time from zero.
    if (realTime < lastAutoSave_)
        lastAutoSave_ = realTime;
    // With the last attempt at 10 and an interval of 2, a change made at 11 waits until 12, while
    // one made at 30 goes out on the next Tick.
    if (!IsPersistent() || !HasUnsavedChanges() || realTime - lastAutoSave_ < autoSaveInterval_)
        return;
    // Set before Save and whatever its result, so a failing disk is tried once per interval and
    // not on every Tick.
    lastAutoSave_ = realTime;
    Save();
}

// Zero or less makes each Tick flush whatever is pending.
void PreferencesStore::SetAutoSaveInterval(double seconds) {
    autoSaveInterval_ = seconds;
}

// The clear has its own flag because DeleteAll leaves no dirty keys behind.
bool PreferencesStore::HasUnsavedChanges() const {
    return clearPending_ || !dirtyKeys_.empty();
}

// Also false for a store that was loaded read-only, although its saved values are being served.
bool PreferencesStore::IsPersistent() const {
    return database_ != nullptr;
}

const std::filesystem::path& PreferencesStore::path() const {
    return file_;
}

} // namespace engine
