#include "ai/PoliceDifficultySettings.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

std::shared_ptr<const PoliceDifficultyProfile>
PoliceDifficultySettings::GetProfile(TournamentTier /*tier*/) const {
    return nullptr;
}

std::shared_ptr<const PoliceDifficultyProfile>
PoliceDifficultySettings::GetBlendedProfile(TournamentTier /*tier*/, float /*blend*/) const {
    return nullptr;
}

void PoliceDifficultySettings::Register(engine::TypeRegistry& r) {
    r.Record<PoliceDifficultySettings>("PoliceDifficultySettings");
}

} // namespace Karvex
