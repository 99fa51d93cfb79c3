#include "ai/RioterDifficultySettings.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

std::shared_ptr<const RioterDifficultyProfile>
RioterDifficultySettings::GetProfile(TournamentTier /*tier*/) const {
    return nullptr;
}

std::shared_ptr<const RioterDifficultyProfile>
RioterDifficultySettings::GetBlendedProfile(TournamentTier /*tier*/, float /*blend*/) const {
    return nullptr;
}

void RioterDifficultySettings::Register(engine::TypeRegistry& r) {
    r.Record<RioterDifficultySettings>("RioterDifficultySettings");
}

} // namespace Karvex
