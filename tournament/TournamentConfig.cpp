/*
 * Resolves which rule set is in force and hands it out: the picked pool entry if there is one,
 * otherwise the config's own data. Missing data is created on first read, so even const getters
 * can fill it in. A pick lasts until it is cleared or either source is replaced, and meanwhile
 * setters that go through GetData change the picked entry, not the own data.
 */
#include "tournament/TournamentConfig.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cstdio>

namespace Karvex {

TournamentConfig::TournamentConfig(std::string name) : engine::Asset(std::move(name)) {}

// The created object is kept, so later reads see the same defaults and any changes made to them.
// After SetData(nullptr) the next read that needs the own data builds a fresh one.
TournamentConfigData& TournamentConfig::EnsureData() const {
    if (!_data) {
        _data = std::make_shared<TournamentConfigData>();
        _data->SetName(name() + " Runtime Data");
        _data->runtimeOnly = true;
    }
    return *_data;
}

TournamentConfigData& TournamentConfig::CurrentData() const {
    if (_selectedTournamentData)
        return *_selectedTournamentData;
    return EnsureData();
}

// Attaches the defaults to the current data. When that is a picked pool entry, the pool shares the
// object, so they stay on it after the pick is cleared.
TournamentOpponentData& TournamentConfig::EnsureOpponentData() const {
    TournamentConfigData& data = CurrentData();
    if (!data._opponentData) {
        data._opponentData = std::make_shared<TournamentOpponentData>();
        data._opponentData->SetName(name() + " Runtime Opponent Data");
        data._opponentData->runtimeOnly = true;
    }
    return *data._opponentData;
}

TournamentConfigData& TournamentConfig::GetData() {
    return CurrentData();
}

const TournamentConfigData& TournamentConfig::GetData() const {
    return CurrentData();
}

TournamentConfigData& TournamentConfig::SelectRandomTournamentData() {
    return SelectRandomTournamentData([](int min, int max) { return engine::Random::Range(min, max); });
}

TournamentConfigData& TournamentConfig::SelectRandomTournamentData(const RangeDraw& rangeDraw) {
    // Repeated calls keep the first pick and make no new draw.
    if (_selectedTournamentData)
        return GetData();
    // Null entries are dropped before drawing, so the index counts present entries: for a pool of
    // A, null, B, a draw of 1 picks B. With none present, nothing is picked and the own data is
    // returned.
    std::vector<std::shared_ptr<TournamentConfigData>> present;
    for (const auto& entry : _randomTournamentConfigs) {
        if (entry)
            present.push_back(entry);
    }
    if (!present.empty()) {
        const int count = static_cast<int>(present.size());
        // Guard a draw outside the range rather than index past the pool.
        const int k = std::clamp(rangeDraw(0, count), 0, count - 1);
        _selectedTournamentData = present[static_cast<size_t>(k)];
    }
    return GetData();
}

void TournamentConfig::SetData(std::shared_ptr<TournamentConfigData> data) {
    _data = std::move(data);
    _selectedTournamentData.reset();
}

void TournamentConfig::SetRandomTournamentConfigs(std::vector<std::shared_ptr<TournamentConfigData>> pool) {
    _randomTournamentConfigs = std::move(pool);
    // The old pick may not belong to the new pool.
    _selectedTournamentData.reset();
}

TournamentOpponentData& TournamentConfig::GetOpponentData() {
    return EnsureOpponentData();
}

const TournamentOpponentData& TournamentConfig::GetOpponentData() const {
    return EnsureOpponentData();
}

void TournamentConfig::SetFinalPlacementPoints(int placement, int points) {
    auto& table = GetData().finalPlacementPoints;
    if (!table || placement < 1)
        return;
    // Placements count from 1. With a table of {10, 5}, placement 4 and 7 points give {10, 5, 0,
    // 7}; a longer table is never cut.
    if (table->size() < static_cast<size_t>(placement))
        table->resize(static_cast<size_t>(placement), 0);
    (*table)[static_cast<size_t>(placement - 1)] = std::max(0, points);
}

bool TournamentConfig::IsPoliceParticipant(int participantIndex, int roundIndex, int policeRoundIndex) const {
    return TournamentConfigData::IsPoliceParticipant(participantIndex, roundIndex, policeRoundIndex,
                                                     RoundCount());
}

std::vector<TournamentParticipantDefinition> TournamentConfig::GetOpponentDefinitions() const {
    const int count = OpponentsCount();
    std::vector<TournamentParticipantDefinition> definitions;
    definitions.reserve(static_cast<size_t>(count));
    for (int number = 1; number <= count; ++number)
        definitions.push_back({OpponentId(number)});
    return definitions;
}

std::string TournamentConfig::OpponentId(int number) {
    // Fits any 32-bit int: at most 11 characters plus the terminator. The width of 2 is a minimum,
    // so 7 gives "07" and 123 stays "123".
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", number);
    return std::string("rival_") + digits;
}

void TournamentConfig::Register(engine::TypeRegistry& r) {
    // Registers Data rather than GetData, so reading the property yields the stored pointer, even
    // null, without creating defaults.
    r.Record<TournamentConfig>("TournamentConfig")
        .Property("_data", &TournamentConfig::Data, &TournamentConfig::SetData)
        .Property("_randomTournamentConfigs", &TournamentConfig::RandomTournamentConfigs,
                  &TournamentConfig::SetRandomTournamentConfigs);
}

} // namespace Karvex
