#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PreferencesStore;

// Static access to the player's preferences, as game code expects of the engine: acts on the store
// set with SetStore, else on the PrefsSystem of the current engine. Without either, reads give
// the default and writes are refused with an error.
class Prefs {
public:
    // The int under `key`, or `defaultValue` when absent or stored with another type.
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    // The float under `key`, or `defaultValue` when absent or stored with another type.
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    // The string under `key`, or `defaultValue` when absent or stored with another type.
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // Stores an int.
    static void SetInt(std::string_view key, int32_t value);
    // Stores a float.
    static void SetFloat(std::string_view key, float value);
    // Stores a string.
    static void SetString(std::string_view key, std::string_view value);
    // True when `key` holds a value of any type.
    static bool HasKey(std::string_view key);
    // Removes `key`.
    static void DeleteKey(std::string_view key);
    // Removes every key.
    static void DeleteAll();
    // Writes pending changes to disk now; false when they could not be written or no store exists.
    static bool Save();

    // Makes the facade act on `store` instead of the engine's (nullptr goes back to the engine's).
    static void SetStore(PreferencesStore* store);
    // The store the calls act on, or nullptr.
    static PreferencesStore* Store();
    // Called by a store as it dies, so the facade never acts on a dead store.
    static void StoreDestroyed(const PreferencesStore* store);
};

} // namespace engine
