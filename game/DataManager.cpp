/*
 * Reads and writes the player's progress through the SDK's key-value store: level, name, coins,
 * characters, customization, golden keys and rank points. Getters ask the store each time and
 * supply a default when nothing is saved. The exception is golden keys picked up during a level:
 * they wait in memory in _pendingGoldenKeys until ConfirmGoldenKeysAtLevelCompletion stores them.
 * Coin changes also refresh the counter on screen.
 */
#include "game/DataManager.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "game/CoinsDisplay.h"
#include "game/Game.h"
#include "sdk/storage/ADataManager.h"

#include <algorithm>
#include <cctype>

namespace Karvex {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// An empty string counts as blank, because all_of is true for an empty range.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace

int DataManager::GetLevel() const {
    return ADataManager::GetInt(LEVEL, DEFAULT_LEVEL);
}

int DataManager::NextLevel() {
    const int level = GetLevel() + 1;
    ADataManager::SetInt(LEVEL, level);
    return level;
}

int DataManager::PrevLevel() {
    // Level 1 is the floor: going back from 3 gives 2, and going back from 1 stays at 1.
    const int level = std::max(GetLevel() - 1, 1);
    ADataManager::SetInt(LEVEL, level);
    return level;
}

std::string DataManager::GetPseudo() const {
    return ADataManager::GetString(PSEUDO, "Player");
}

void DataManager::SetPseudo(const std::string& name) {
    ADataManager::SetString(PSEUDO, name);
}

int DataManager::GetCoin() const {
    return ADataManager::GetInt(COIN, 0);
}

void DataManager::SetCoin(int n) {
    ADataManager::SetInt(COIN, n);
    // The refresh follows the write, so the stored count is already the new one when the counter
    // updates.
    RefreshCoinUI();
}

void DataManager::AddCoin() {
    ADataManager::SetInt(COIN, GetCoin() + 1);
    RefreshCoinUI();
}

void DataManager::RemoveCoin(int n) {
    ADataManager::SetInt(COIN, GetCoin() - n);
    RefreshCoinUI();
}

void DataManager::RefreshCoinUI() const {
    // The coins are stored already; only the refresh is skipped without a counter.
    if (!GAME || !GAME->coinUI) {
        engine::Log::Error("DataManager: the coin count changed but Game has no coinUI to show it", this);
        return;
    }
    GAME->coinUI->UpdateUI();
}

int DataManager::GetNumCharacter() const {
    // Returns -1 when no character has been saved, which keeps that case apart from character 0.
    return ADataManager::GetInt(NUMCHARACTER, -1);
}

void DataManager::SetNumCharacter(int n) {
    ADataManager::SetInt(NUMCHARACTER, n);
}

void DataManager::UnlockNumCharacter(int n) {
    // Each character has its own key, the shared prefix followed by its number, so unlocking one
    // leaves the others alone.
    ADataManager::SetInt(std::string(NUMCHARACTER) + std::to_string(n), 1);
}

bool DataManager::IsUnlockNumCharacter(int n) {
    // Character 0 is unlocked on each query, so it is available even on a fresh store. This write
    // is why the method is not const.
    UnlockNumCharacter(0);
    return ADataManager::GetInt(std::string(NUMCHARACTER) + std::to_string(n), 0) == 1;
}

std::vector<std::string> DataManager::GetUnlockedCustomColor() const {
    // The default "[]" stands for an empty list when nothing has been saved.
    return ADataManager::GetArray<std::string>(CUSTOM_COLOR_UNLOCK, "[]");
}

void DataManager::SetUnlockedCustomColor(const std::vector<std::string>& ids) {
    ADataManager::SetArray(CUSTOM_COLOR_UNLOCK, ids);
}

std::vector<std::string> DataManager::GetUnlockedCustomHat() const {
    return ADataManager::GetArray<std::string>(CUSTOM_HAT_UNLOCK, "[]");
}

void DataManager::SetUnlockedCustomHat(const std::vector<std::string>& ids) {
    ADataManager::SetArray(CUSTOM_HAT_UNLOCK, ids);
}

std::string DataManager::GetEquipedCustomColor() const {
    return ADataManager::GetString(CUSTOM_COLOR_EQUIPED, "");
}

void DataManager::SetEquipedCustomColor(const std::string& id) {
    ADataManager::SetString(CUSTOM_COLOR_EQUIPED, id);
}

std::string DataManager::GetEquipedCustomHat() const {
    return ADataManager::GetString(CUSTOM_HAT_EQUIPED, "");
}

void DataManager::SetEquipedCustomHat(const std::string& id) {
    ADataManager::SetString(CUSTOM_HAT_EQUIPED, id);
}

int DataManager::GetGoldenKeyCount() const {
    return ADataManager::GetInt(GOLDEN_KEYS, 0);
}

void DataManager::SetGoldenKeyCount(int count) {
    ADataManager::SetInt(GOLDEN_KEYS, std::max(count, 0));
}

void DataManager::AddGoldenKeys(int count) {
    // Zero and negative counts are ignored, so this method cannot be used to take keys away.
    if (count > 0)
        SetGoldenKeyCount(GetGoldenKeyCount() + count);
}

// Takes all of `count` or nothing. With 3 keys stored, spending 2 leaves 1 and returns true, while
// spending 4 changes nothing and returns false. Spending 0 succeeds.
bool DataManager::SpendGoldenKeys(int count) {
    const int stored = GetGoldenKeyCount();
    // A negative count is refused, since subtracting it would add keys.
    if (count < 0 || count > stored)
        return false;
    SetGoldenKeyCount(stored - count);
    return true;
}

std::vector<std::string> DataManager::GetCollectedGoldenKeys() const {
    return ADataManager::GetArray<std::string>(GOLDEN_KEYS_COLLECTED, "[]");
}

bool DataManager::HasCollectedGoldenKey(const std::string& id) const {
    return Contains(GetCollectedGoldenKeys(), id);
}

// Accepts a key once, as pending only: neither the count nor the stored list changes yet. Returns
// false for a blank id and for one already stored or pending.
bool DataManager::CollectGoldenKey(const std::string& id) {
    if (IsBlank(id) || HasCollectedGoldenKey(id) || Contains(_pendingGoldenKeys, id))
        return false;
    _pendingGoldenKeys.push_back(id);
    return true;
}

// Moves the pending keys into the stored list and raises the count by the number of new ones. With
// a stored and a and b pending, only b is added and the count grows by 1.
void DataManager::ConfirmGoldenKeysAtLevelCompletion() {
    if (_pendingGoldenKeys.empty())
        return;
    std::vector<std::string> collected = GetCollectedGoldenKeys();
    int added = 0;
    for (const std::string& id : _pendingGoldenKeys)
        if (!Contains(collected, id)) {
            collected.push_back(id);
            ++added;
        }
    if (added > 0) {
        ADataManager::SetArray(GOLDEN_KEYS_COLLECTED, collected);
        // The count is separate from the list of ids, so spending keys later does not make a
        // collected one available again.
        SetGoldenKeyCount(GetGoldenKeyCount() + added);
    }
    // Cleared even when nothing was new, so the next level starts with no pending keys.
    _pendingGoldenKeys.clear();
}

int DataManager::GetTournamentRankPoints() const {
    return ADataManager::GetInt(TOURNAMENT_RANK_POINTS, 0);
}

void DataManager::AddTournamentRankPoints(int points) {
    SetTournamentRankPoints(GetTournamentRankPoints() + points);
}

void DataManager::SetTournamentRankPoints(int points) {
    // Every change of the points passes through this clamp, so additions stop at MAX_RANK_POINTS
    // and losses stop at 0.
    ADataManager::SetInt(TOURNAMENT_RANK_POINTS, std::clamp(points, 0, MAX_RANK_POINTS));
}

void DataManager::Register(engine::TypeRegistry& r) {
    r.Component<DataManager>("DataManager");
}

} // namespace Karvex
