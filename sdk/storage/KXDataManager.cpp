/*
 * Keeps the SDK's persisted values through ADataManager and raises milestone events from its
 * counters. An ad increment stores the new count, then hands it to CheckMmpEvent, which compares
 * it with a milestone list, raises the attribution and analytics events and records the name as
 * sent. Level results follow the same path but store no count. Awake links the component to its
 * KXManager and stamps the first-run time that GetDiffTimestamp subtracts.
 */
#include "sdk/storage/KXDataManager.h"

#include "engine/assets/Reflection.h"
#include "engine/core/DateTime.h"
#include "sdk/core/KXManager.h"
#include "sdk/storage/ADataManager.h"

namespace Karvex::Corevane {

int KXDataManager::GetPlayerLaunchCount() {
    return ADataManager::GetInt(PLAYER_LAUNCH_COUNT, 0);
}
void KXDataManager::SetPlayerLaunchCount(int count) {
    ADataManager::SetInt(PLAYER_LAUNCH_COUNT, count);
}
// An absent count reads as 0, so the first call stores 1.
void KXDataManager::IncrementPlayerLaunchCount() {
    SetPlayerLaunchCount(GetPlayerLaunchCount() + 1);
}
int KXDataManager::GetPlayerGameCount() {
    return ADataManager::GetInt(PLAYER_GAME_COUNT, 0);
}
void KXDataManager::SetPlayerGameCount(int count) {
    ADataManager::SetInt(PLAYER_GAME_COUNT, count);
}
void KXDataManager::IncrementPlayerGameCount() {
    SetPlayerGameCount(GetPlayerGameCount() + 1);
}

void KXDataManager::SetPlayerInstallDate() {
    // ISO-8601 in UTC reads back the same whatever the device's culture.
    ADataManager::SetString(PLAYER_INSTALL_DATE, engine::DateTime::UtcNow().ToIsoString());
}
std::string KXDataManager::GetPlayerInstallDate() {
    return ADataManager::GetString(PLAYER_INSTALL_DATE, "");
}

std::string KXDataManager::GetAdvertisingId() {
    return ADataManager::GetString(ADVERTISING_ID, "");
}
void KXDataManager::SetAdvertisingId(const std::string& id) {
    ADataManager::SetString(ADVERTISING_ID, id);
}

bool KXDataManager::GetVibration() {
    return ADataManager::GetBool(VIBRATION, DEFAULT_VIBRATION);
}
void KXDataManager::SetVibration(bool on) {
    ADataManager::SetBool(VIBRATION, on);
}

// Only a volume of exactly 0 reads as off; 0.01 still counts as on. A false result therefore does
// not tell whether the stored switch is off.
bool KXDataManager::GetSoundEffect() {
    return ADataManager::GetBool(SOUNDEFFECT, DEFAULT_SOUNDEFFECT) && GetSoundEffectVolume() != 0.f;
}
void KXDataManager::SetSoundEffect(bool on) {
    ADataManager::SetBool(SOUNDEFFECT, on);
}
void KXDataManager::ToggleSoundEffect() {
    SetSoundEffect(!GetSoundEffect());
}
float KXDataManager::GetSoundEffectVolume() {
    return ADataManager::GetFloat(SOUNDEFFECT_VOLUME, 1.f);
}
void KXDataManager::SetSoundEffectVolume(float volume) {
    ADataManager::SetFloat(SOUNDEFFECT_VOLUME, volume);
}

bool KXDataManager::GetSoundMusic() {
    return ADataManager::GetBool(SOUNDMUSIC, DEFAULT_SOUNDMUSIC);
}
void KXDataManager::SetSoundMusic(bool on) {
    ADataManager::SetBool(SOUNDMUSIC, on);
}
void KXDataManager::ToggleSoundMusic() {
    SetSoundMusic(!GetSoundMusic());
}
float KXDataManager::GetSoundMusicVolume() {
    return ADataManager::GetFloat(SOUNDMUSIC_VOLUME, 1.f);
}
void KXDataManager::SetSoundMusicVolume(float volume) {
    ADataManager::SetFloat(SOUNDMUSIC_VOLUME, volume);
}

std::string KXDataManager::GetPlayerSample() {
    return ADataManager::GetString(AB_PLAYER_SAMPLE, "");
}
void KXDataManager::SetPlayerSample(const std::string& sample) {
    ADataManager::SetString(AB_PLAYER_SAMPLE, sample);
}
bool KXDataManager::HasPlayerSample() {
    return ADataManager::HasKey(AB_PLAYER_SAMPLE);
}
void KXDataManager::DeletePlayerSample() {
    ADataManager::DeleteKey(AB_PLAYER_SAMPLE);
}

// An absent pool is read from "{}" and gives an empty map; text that cannot be read also ends as
// an empty map, after a warning.
std::map<std::string, double> KXDataManager::GetAshgroveRevenue() {
    return ADataManager::GetObject<std::map<std::string, double>>(ASHGROVE_REVENUE, "{}");
}
// Replaces the stored map whole, so to change one key read the map, edit it and write all of it
// back.
void KXDataManager::SetAshgroveRevenue(const std::map<std::string, double>& pool) {
    ADataManager::SetObject(ASHGROVE_REVENUE, pool);
}

std::string KXDataManager::GetLanguage() {
    return ADataManager::GetString(LANGUAGE, "EN");
}
void KXDataManager::SetLanguage(const std::string& lang) {
    ADataManager::SetString(LANGUAGE, lang);
}
// Tells a stored "EN" from the "EN" that GetLanguage returns by default.
bool KXDataManager::HasLanguage() {
    return ADataManager::HasKey(LANGUAGE);
}

int KXDataManager::GetInterstitialsNb() {
    return ADataManager::GetInt(INTERSTITIALS_NB, 0);
}
int KXDataManager::GetRewardedsNb() {
    return ADataManager::GetInt(REWARDEDS_NB, 0);
}

// The fraction of a second is dropped: 1999 ms gives 1.
int KXDataManager::GetTimestamp() {
    return static_cast<int>(engine::DateTime::UnixTimeMilliseconds() / 1000);
}
// Relies on Awake having stored the timestamp; without it the default of 0 makes the result the
// full Unix time.
int KXDataManager::GetDiffTimestamp() {
    return GetTimestamp() - ADataManager::GetInt(TIMESTAMP, 0);
}

bool KXDataManager::GetDebugWindowOpened() {
    return ADataManager::GetBool(DEBUG_OPENED, false);
}
void KXDataManager::SetDebugWindowOpened(bool opened) {
    ADataManager::SetBool(DEBUG_OPENED, opened);
}

// One flag is kept per event name: "10_interstitials_watched" uses the logical key
// "MMP_EVENT_10_interstitials_watched".
bool KXDataManager::IsMmpEventSent(const std::string& name) {
    return ADataManager::GetBool(std::string(MMP_EVENT) + name, false);
}
void KXDataManager::SetMmpEventSent(const std::string& name, bool value) {
    ADataManager::SetBool(std::string(MMP_EVENT) + name, value);
}

void KXDataManager::Awake() {
    if (KXManager* kx = kxManager())
        kx->dataManager = this;
    // Written only when absent, so later launches keep the first-run time.
    if (!ADataManager::HasKey(TIMESTAMP))
        ADataManager::SetInt(TIMESTAMP, GetTimestamp());
}

// The count is stored before the check, so a listener reading it during the event sees the new
// value. The tenth call raises "10_interstitials_watched"; the eleventh matches no milestone and
// raises nothing.
void KXDataManager::IncrementInterstitialsNb() {
    const int n = GetInterstitialsNb() + 1;
    ADataManager::SetInt(INTERSTITIALS_NB, n);
    CheckMmpEvent(n, _interstitialsWatchedMilestones, "_interstitials_watched");
}

void KXDataManager::IncrementRewardedsNb() {
    const int n = GetRewardedsNb() + 1;
    ADataManager::SetInt(REWARDEDS_NB, n);
    CheckMmpEvent(n, _rewardedsWatchedMilestones, "_rewardeds_watched");
}

// A lost level sends no milestone but still raises "kx_level_finished", which comes after any
// milestone events.
void KXDataManager::IncrementLevelPlayed(int level, bool win) {
    if (win)
        CheckMmpEvent(level, _levelsReachedMilestones, "_level_reached");
    SendAnalyticsEvent("kx_level_finished");
}

// Matches by equality, not by passing a threshold: winning level 6 sends nothing, even if the
// milestone of level 5 was never sent.
void KXDataManager::CheckMmpEvent(int value, const std::vector<int>& milestones, const std::string& suffix) {
    const std::string name = std::to_string(value) + suffix;
    for (int milestone : milestones) {
        // The sent flag is persisted, so winning level 3 again raises no second "3_level_reached",
        // even after a restart once the store is saved.
        if (milestone != value || IsMmpEventSent(name))
            continue;
        SendAttributionEvent(name);
        // Recorded whether or not anything listened to the attribution event, so listeners must be
        // attached before a milestone is reached.
        SetMmpEventSent(name, true);
        SendAnalyticsEvent("kx_" + name);
        return;
    }
}

void KXDataManager::SendAttributionEvent(const std::string& name) {
    attributionEvent.Raise(name);
}

void KXDataManager::SendAnalyticsEvent(const std::string& name) {
    analyticsEvent.Raise(name);
}

void KXDataManager::Register(engine::TypeRegistry& r) {
    r.Component<KXDataManager>("KXDataManager");
}

} // namespace Karvex::Corevane
