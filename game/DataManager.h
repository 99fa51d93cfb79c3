#pragma once

#include "game/KXBehaviour.h"

#include <string>
#include <vector>

namespace Karvex {

// The game's save data. Every getter reads the SDK's store (ADataManager, which adds its prefix
// and version to each key); nothing is cached. Only the golden keys picked up during the current
// attempt live in memory until they are confirmed or dropped.
class DataManager : public KXBehaviour {
public:
    static constexpr int kExecutionOrder = -1;

    static constexpr const char* PSEUDO = "PSEUDO";
    static constexpr const char* LEVEL = "LEVEL";
    static constexpr const char* COIN = "COIN";
    static constexpr const char* NUMCHARACTER = "NUMCHARACTER";
    static constexpr const char* CUSTOM_COLOR_UNLOCK = "CUSTOM_COLOR_UNLOCK";
    static constexpr const char* CUSTOM_COLOR_EQUIPED = "CUSTOM_COLOR_EQUIPED";
    static constexpr const char* CUSTOM_HAT_UNLOCK = "CUSTOM_HAT_UNLOCK";
    static constexpr const char* CUSTOM_HAT_EQUIPED = "CUSTOM_HAT_EQUIPED";
    static constexpr const char* GOLDEN_KEYS = "TOURNAMENT_GOLDEN_KEYS";
    static constexpr const char* GOLDEN_KEYS_COLLECTED = "TOURNAMENT_GOLDEN_KEYS_COLLECTED";
    static constexpr const char* TOURNAMENT_RANK_POINTS = "TOURNAMENT_RANK_POINTS";
    static constexpr int DEFAULT_LEVEL = 1;
    static constexpr int MAX_RANK_POINTS = 1200;

    // The saved level (1 when none).
    int GetLevel() const;
    // Saves level + 1 and returns it.
    int NextLevel();
    // Saves max(level - 1, 1) and returns it.
    int PrevLevel();

    // The player's name ("Player" when none).
    std::string GetPseudo() const;
    void SetPseudo(const std::string& name);

    // Coins; each setter refreshes GAME.coinUI.
    int GetCoin() const;
    void SetCoin(int n);
    void AddCoin();
    void RemoveCoin(int n);

    // Character numbers (-1 when none chosen).
    int GetNumCharacter() const;
    void SetNumCharacter(int n);
    void UnlockNumCharacter(int n);
    // Unlocks character 0 first, then answers for `n`.
    bool IsUnlockNumCharacter(int n);

    // Customization: unlocked ids and the equipped id ("" when none).
    std::vector<std::string> GetUnlockedCustomColor() const;
    void SetUnlockedCustomColor(const std::vector<std::string>& ids);
    std::vector<std::string> GetUnlockedCustomHat() const;
    void SetUnlockedCustomHat(const std::vector<std::string>& ids);
    std::string GetEquipedCustomColor() const;
    void SetEquipedCustomColor(const std::string& id);
    std::string GetEquipedCustomHat() const;
    void SetEquipedCustomHat(const std::string& id);

    // Golden keys: the confirmed count (never below 0).
    int GetGoldenKeyCount() const;
    void SetGoldenKeyCount(int count);
    // Adds `count` when positive.
    void AddGoldenKeys(int count);
    // Spends `count`; false (nothing changed) when negative or more than stored.
    bool SpendGoldenKeys(int count);
    // Ids of the pickups confirmed so far.
    std::vector<std::string> GetCollectedGoldenKeys() const;
    bool HasCollectedGoldenKey(const std::string& id) const;
    // Keys picked up during this attempt and not yet confirmed.
    int GetPendingGoldenKeyCount() const { return static_cast<int>(_pendingGoldenKeys.size()); }
    // Marks a pickup as pending; false for a blank id, a confirmed one or one already pending.
    bool CollectGoldenKey(const std::string& id);
    // Confirms the pending keys (each id counts once in the player's life), then clears them.
    void ConfirmGoldenKeysAtLevelCompletion();
    // Drops the pending keys.
    void DiscardPendingGoldenKeys() { _pendingGoldenKeys.clear(); }

    // Tournament rank points, kept within 0..1200.
    int GetTournamentRankPoints() const;
    void AddTournamentRankPoints(int points);
    void SetTournamentRankPoints(int points);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void RefreshCoinUI() const;

    std::vector<std::string> _pendingGoldenKeys; // in pickup order
};

} // namespace Karvex
