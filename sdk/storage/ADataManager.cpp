/*
 * Turns each logical key into its stored form with GetKey before calling engine::Prefs, so typed
 * values, HasKey and DeleteKey agree on one name. Booleans pass through the int accessors, and the
 * header's JSON templates through the string ones. DeleteAll and ForceSave act on the whole store
 * and use no key.
 */
#include "sdk/storage/ADataManager.h"

#include "engine/prefs/Prefs.h"

namespace Karvex {

namespace {
// Set when the class is first used, as the original store does.
constexpr int kVersion = 1;
const std::string kPrefix;
} // namespace

// Raising the version makes values saved under the old suffix unreachable without deleting them,
// so reads fall back to their defaults.
std::string ADataManager::GetKey(const std::string& key) {
    return kPrefix + key + std::to_string(kVersion);
}

bool ADataManager::HasKey(const std::string& key) {
    return engine::Prefs::HasKey(GetKey(key));
}

void ADataManager::DeleteKey(const std::string& key) {
    engine::Prefs::DeleteKey(GetKey(key));
}

void ADataManager::DeleteAll(bool forceDeletion) {
    if (forceDeletion)
        engine::Prefs::DeleteAll();
}

void ADataManager::ForceSave() {
    engine::Prefs::Save();
}

int ADataManager::GetInt(const std::string& key, int defaultValue) {
    return engine::Prefs::GetInt(GetKey(key), defaultValue);
}
void ADataManager::SetInt(const std::string& key, int value) {
    engine::Prefs::SetInt(GetKey(key), value);
}

float ADataManager::GetFloat(const std::string& key, float defaultValue) {
    return engine::Prefs::GetFloat(GetKey(key), defaultValue);
}
void ADataManager::SetFloat(const std::string& key, float value) {
    engine::Prefs::SetFloat(GetKey(key), value);
}

std::string ADataManager::GetString(const std::string& key, const std::string& defaultValue) {
    return engine::Prefs::GetString(GetKey(key), defaultValue);
}
void ADataManager::SetString(const std::string& key, const std::string& value) {
    engine::Prefs::SetString(GetKey(key), value);
}

// The default goes in as 1 or 0, so an absent key passes through the same comparison as a stored
// one.
bool ADataManager::GetBool(const std::string& key, bool defaultValue) {
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}
void ADataManager::SetBool(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}

} // namespace Karvex
