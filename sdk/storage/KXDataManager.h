#pragma once

#include "engine/core/Event.h"
#include "sdk/core/BaseManager.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// The SDK's own persisted keys (counts, install date, switches and volumes, A/B sample, pooled
// revenue, language, ad counters with their attribution milestones, first-run timestamp).
// Key operations are static: they only touch the store.
class KXDataManager final : public BaseManager {
public:
    static constexpr int kExecutionOrder = -15;

    static constexpr const char* PLAYER_LAUNCH_COUNT = "KX_PLAYER_LAUNCH_COUNT";
    static constexpr const char* PLAYER_GAME_COUNT = "KX_PLAYER_GAME_COUNT";
    static constexpr const char* PLAYER_INSTALL_DATE = "KX_PLAYER_INSTALL_DATE";
    static constexpr const char* ADVERTISING_ID = "ADVERTISING_ID";
    static constexpr const char* VIBRATION = "VIBRATION";
    static constexpr const char* SOUNDEFFECT = "SOUNDEFFECT";
    static constexpr const char* SOUNDEFFECT_VOLUME = "SOUNDEFFECT_VOLUME";
    static constexpr const char* SOUNDMUSIC = "SOUNDMUSIC";
    static constexpr const char* SOUNDMUSIC_VOLUME = "SOUNDMUSIC_VOLUME";
    static constexpr const char* AB_PLAYER_SAMPLE = "KX_PLAYER_SAMPLE";
    static constexpr const char* ASHGROVE_REVENUE = "ASHGROVE_REVENUE";
    static constexpr const char* LANGUAGE = "LANGUAGE";
    static constexpr const char* INTERSTITIALS_NB = "INTERSTITIALS_NB";
    static constexpr const char* REWARDEDS_NB = "REWARDEDS_NB";
    static constexpr const char* TIMESTAMP = "TIMESTAMP";
    static constexpr const char* DEBUG_OPENED = "DEBUG_OPENED";
    static constexpr const char* MMP_EVENT = "MMP_EVENT_";
    static constexpr bool DEFAULT_VIBRATION = true;
    static constexpr bool DEFAULT_SOUNDEFFECT = true;
    static constexpr bool DEFAULT_SOUNDMUSIC = true;

    static int GetPlayerLaunchCount();
    static void SetPlayerLaunchCount(int count);
    static void IncrementPlayerLaunchCount();
    static int GetPlayerGameCount();
    static void SetPlayerGameCount(int count);
    static void IncrementPlayerGameCount();
    // Stores the current UTC date and time as ISO-8601 text ("2024-01-01T00:00:00Z").
    static void SetPlayerInstallDate();
    // The stored install date text ("" when absent).
    static std::string GetPlayerInstallDate();
    static std::string GetAdvertisingId();
    static void SetAdvertisingId(const std::string& id);
    static bool GetVibration();
    static void SetVibration(bool on);
    // The effects switch AND a non-zero effects volume.
    static bool GetSoundEffect();
    static void SetSoundEffect(bool on);
    // Stores the negation of GetSoundEffect.
    static void ToggleSoundEffect();
    static float GetSoundEffectVolume();
    static void SetSoundEffectVolume(float volume);
    // The music switch alone.
    static bool GetSoundMusic();
    static void SetSoundMusic(bool on);
    static void ToggleSoundMusic();
    static float GetSoundMusicVolume();
    static void SetSoundMusicVolume(float volume);
    static std::string GetPlayerSample();
    static void SetPlayerSample(const std::string& sample);
    static bool HasPlayerSample();
    static void DeletePlayerSample();
    // Small ad revenues pooled per key until they are worth reporting.
    static std::map<std::string, double> GetAshgroveRevenue();
    static void SetAshgroveRevenue(const std::map<std::string, double>& pool);
    static std::string GetLanguage();
    static void SetLanguage(const std::string& lang);
    static bool HasLanguage();
    static int GetInterstitialsNb();
    static int GetRewardedsNb();
    // Unix time in seconds.
    static int GetTimestamp();
    // Seconds since the stored first-run timestamp.
    static int GetDiffTimestamp();
    static bool GetDebugWindowOpened();
    static void SetDebugWindowOpened(bool opened);
    static bool IsMmpEventSent(const std::string& name);
    static void SetMmpEventSent(const std::string& name, bool value);

    // Counts a displayed interstitial and sends its milestone.
    void IncrementInterstitialsNb();
    // Counts a displayed rewarded video and sends its milestone.
    void IncrementRewardedsNb();
    // Sends the level milestone of a won level, then "kx_level_finished".
    void IncrementLevelPlayed(int level, bool win);
    // Sends the first unsent milestone equal to `value` (attribution, then "kx_" to analytics).
    void CheckMmpEvent(int value, const std::vector<int>& milestones, const std::string& suffix);

    // Hands `name` to the attribution services.
    void SendAttributionEvent(const std::string& name);
    // Hands `name` (no parameters) to the analytics service.
    void SendAnalyticsEvent(const std::string& name);
    // Attribution events; the attribution manager forwards them (none listening: dropped).
    engine::Event<const std::string&> attributionEvent;
    // Analytics events without parameters; the analytics forwarder sends them.
    engine::Event<const std::string&> analyticsEvent;

    const std::vector<int>& interstitialsWatchedMilestones() const { return _interstitialsWatchedMilestones; }
    const std::vector<int>& rewardedsWatchedMilestones() const { return _rewardedsWatchedMilestones; }
    const std::vector<int>& levelsReachedMilestones() const { return _levelsReachedMilestones; }

    void Awake() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);

private:
    std::vector<int> _interstitialsWatchedMilestones{10, 15, 20};
    std::vector<int> _rewardedsWatchedMilestones{2, 5, 7};
    std::vector<int> _levelsReachedMilestones{3,  5,   7,   10,  15,  20,  25,  30, 40,
                                              50, 100, 150, 200, 250, 300, 400, 500};
};

} // namespace Karvex::Corevane
