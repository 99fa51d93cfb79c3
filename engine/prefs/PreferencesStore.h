#pragma once

#include "engine/prefs/PrefValue.h"
#include "engine/prefs/PrefsDatabase.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {

// The player's preferences (int, float and string values by case-sensitive key), one store per data
// folder, in the SQLite file "prefs.db" there. Every value is cached in memory; writes stay in
// memory until a flush (Save, Tick when the auto-save interval has passed, destruction), which
// writes all pending changes as one transaction, so a crash loses at most the changes since the
// last flush and never leaves a half-written store. A file that cannot serve as a store is logged,
// renamed aside with a ".corrupt-<UTC time>" suffix (never deleted) and replaced by a fresh one. A
// store that can be read but not written (read-only file or folder) serves its values with saving
// off: this run's changes stay in memory, and the file is left exactly as it was.
// Main thread only.
class PreferencesStore {
public:
    // Name of the database file inside the data folder.
    static constexpr const char* kFileName = "prefs.db";
    // Seconds between automatic flushes of pending changes.
    static constexpr double kDefaultAutoSaveInterval = 2.0;

    // Opens (or creates) the store in `folder`, creating the folder. When the store cannot be
    // opened at all, logs why and keeps values in memory only (Save then reports failure).
    explicit PreferencesStore(std::filesystem::path folder);
    // A store that lives in memory only (tests, tools); Save succeeds without touching disk.
    static std::unique_ptr<PreferencesStore> InMemory();
    // Flushes pending changes.
    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // The user's data folder for `appName`: $XDG_DATA_HOME/<app>, else ~/.local/share/<app>;
    // empty when neither variable gives an absolute path.
    static std::filesystem::path DefaultFolder(std::string_view appName);

    // The int under `key`, or `defaultValue` when absent or stored with another type.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    // The float under `key`, or `defaultValue` when absent or stored with another type.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    // The string under `key`, or `defaultValue` when absent or stored with another type.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // Stores an int (replacing a value of any type).
    void SetInt(std::string_view key, int32_t value);
    // Stores a float (replacing a value of any type).
    void SetFloat(std::string_view key, float value);
    // Stores a string (replacing a value of any type).
    void SetString(std::string_view key, std::string_view value);
    // True when a value of any type is stored under `key`.
    bool HasKey(std::string_view key) const;
    // Removes `key`.
    void DeleteKey(std::string_view key);
    // Removes every key; the next flush empties the file.
    void DeleteAll();

    // Writes pending changes now, in one transaction. False when they could not be written (logged,
    // but a failure repeating the last one is not); they stay pending and the next flush retries them.
    bool Save();
    // Flushes when changes are pending and the auto-save interval has passed since the last flush
    // attempt; `realTime` is real seconds since start-up.
    void Tick(double realTime);
    // Changes the auto-save interval (seconds).
    void SetAutoSaveInterval(double seconds);
    // True when changes wait for a flush.
    bool HasUnsavedChanges() const;
    // True when the store is backed by a file (false in memory or after a failed open).
    bool IsPersistent() const;
    // The database file ("" for a store in memory).
    const std::filesystem::path& path() const;

private:
    struct MemoryTag {};
    explicit PreferencesStore(MemoryTag);
    void OpenFile();
    void Take(PrefsDatabase::OpenResult& opened);
    bool MoveAside(const std::string& reason);
    void Put(std::string_view key, PrefValue value);

    std::filesystem::path file_;
    std::unique_ptr<PrefsDatabase> database_;
    bool wantsDisk_ = false; // false for InMemory; true but no database_ after a failed open
    std::map<std::string, PrefValue, std::less<>> values_;
    std::set<std::string, std::less<>> dirtyKeys_;
    bool clearPending_ = false;
    double autoSaveInterval_ = kDefaultAutoSaveInterval;
    double lastAutoSave_ = 0.0;
    std::string reportedSaveError_; // the failed flush last logged; "" after a flush that worked
};

} // namespace engine
