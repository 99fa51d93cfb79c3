/*
 * Forwards static preference calls to whichever store is current, looked up afresh on each call,
 * so no pointer into the engine is kept between calls. Reads go through Store() and quietly give
 * the default when it finds nothing, while writes, deletions and saves go through StoreForWrite,
 * which logs what was lost. The only state is the override pointer, which is not owned and has no
 * lock.
 */
#include "engine/prefs/Prefs.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/PrefsSystem.h"

namespace engine {
namespace {

PreferencesStore* overrideStore = nullptr;

// Writes must not vanish silently when nothing is installed.
PreferencesStore* StoreForWrite(std::string_view what) {
    PreferencesStore* store = Prefs::Store();
    if (!store)
        Log::Error("Prefs: no preferences store is installed; " + std::string(what) + " was not stored.");
    return store;
}

std::string KeyText(std::string_view key) {
    return "'" + std::string(key) + "'";
}

} // namespace

PreferencesStore* Prefs::Store() {
    // The override wins over the engine's store. Without one, a missing engine and an engine
    // without a PrefsSystem both end in nullptr.
    if (overrideStore)
        return overrideStore;
    Engine* engine = Engine::Current();
    PrefsSystem* system = engine ? engine->GetSystem<PrefsSystem>() : nullptr;
    return system ? &system->store() : nullptr;
}

void Prefs::SetStore(PreferencesStore* store) {
    overrideStore = store;
}

void Prefs::StoreDestroyed(const PreferencesStore* store) {
    // The comparison keeps the override in place when some other store dies, such as the engine's
    // own.
    if (overrideStore == store)
        overrideStore = nullptr;
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) {
    PreferencesStore* store = Store();
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    PreferencesStore* store = Store();
    return store ? store->GetFloat(key, defaultValue) : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    PreferencesStore* store = Store();
    // The default is only a view, so it is copied into a string that the caller owns.
    return store ? store->GetString(key, defaultValue) : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int32_t value) {
    // KeyText is evaluated before the lookup, so a write builds this text even when no message is
    // logged.
    if (PreferencesStore* store = StoreForWrite(KeyText(key)))
        store->SetInt(key, value);
}

void Prefs::SetFloat(std::string_view key, float value) {
    if (PreferencesStore* store = StoreForWrite(KeyText(key)))
        store->SetFloat(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    if (PreferencesStore* store = StoreForWrite(KeyText(key)))
        store->SetString(key, value);
}

bool Prefs::HasKey(std::string_view key) {
    PreferencesStore* store = Store();
    return store && store->HasKey(key);
}

void Prefs::DeleteKey(std::string_view key) {
    if (PreferencesStore* store = StoreForWrite("the deletion of " + KeyText(key)))
        store->DeleteKey(key);
}

void Prefs::DeleteAll() {
    if (PreferencesStore* store = StoreForWrite("the deletion of all keys"))
        store->DeleteAll();
}

bool Prefs::Save() {
    PreferencesStore* store = StoreForWrite("the save");
    return store && store->Save();
}

} // namespace engine
