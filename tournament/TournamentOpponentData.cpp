/*
 * Supplies opponent colours and names, starting from copies of the built-in lists. A colour lookup
 * wraps the index round the palette, or computes a hue from the index when the palette is empty,
 * so every int yields a colour.
 */
#include "tournament/TournamentOpponentData.h"

#include "engine/assets/Reflection.h"
#include "tournament/TournamentDefaults.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Karvex {

namespace {

// |index| without overflow at the most negative int.
int64_t AbsIndex(int index) {
    return std::llabs(static_cast<int64_t>(index));
}

} // namespace

TournamentOpponentData::TournamentOpponentData()
    : engine::Asset("TournamentOpponentData"), tournamentColors(TournamentDefaults::TournamentColors()),
      opponentNames(TournamentDefaults::OpponentNames()) {}

engine::Color TournamentOpponentData::GetTournamentColor(int index) const {
    if (tournamentColors.empty())
        return FallbackColor(index);
    // The empty check above must come first, as a remainder by zero is undefined. With 21 colours,
    // 23 and -23 both pick entry 2.
    const auto size = static_cast<int64_t>(tournamentColors.size());
    return tournamentColors[static_cast<size_t>(AbsIndex(index) % size)];
}

engine::Color TournamentOpponentData::FallbackColor(int index) {
    const float scaled = static_cast<float>(AbsIndex(index)) * 0.13f;
    // Keeps only the fraction: index 10 scales to 1.3 and gives hue 0.3.
    const float hue = scaled - std::floor(scaled);
    engine::Color color = engine::Color::HSVToRGB(hue, 0.72f, 0.95f);
    color.a = 1.f;
    return color;
}

void TournamentOpponentData::Register(engine::TypeRegistry& r) {
    r.Record<TournamentOpponentData>("TournamentOpponentData")
        .Field("tournamentColors", &TournamentOpponentData::tournamentColors)
        .Field("opponentNames", &TournamentOpponentData::opponentNames);
}

} // namespace Karvex
