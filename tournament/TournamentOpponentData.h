#pragma once

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"

#include <string>
#include <vector>

namespace engine {
class TypeRegistry;
}

namespace Karvex {

// Shared palette and name pool of the AI opponents (data asset "TournamentOpponentData").
class TournamentOpponentData : public engine::Asset {
public:
    bool runtimeOnly = false;                    // made at run time for missing data: hidden, never saved
    std::vector<engine::Color> tournamentColors; // opponents' accent colours
    std::vector<std::string> opponentNames;      // names drawn for the opponents

    // A new asset with the default palette and names.
    TournamentOpponentData();

    // Palette entry |index| mod size; a generated hue when the palette is empty.
    engine::Color GetTournamentColor(int index) const;

    // Colour of hue frac(|index| * 0.13) at saturation 0.72, value 0.95, for an empty palette.
    static engine::Color FallbackColor(int index);

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);
};

} // namespace Karvex
