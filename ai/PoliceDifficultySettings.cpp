/*
 * Answers tier lookups by handing this object to the shared DifficultyBlend templates, which
 * supply the tier handling, while the profile type supplies the interpolation.
 */
#include "ai/PoliceDifficultySettings.h"

#include "ai/DifficultyTierEntries.h"

namespace Karvex {

std::shared_ptr<const PoliceDifficultyProfile>
PoliceDifficultySettings::GetProfile(TournamentTier tier) const {
    return DifficultyBlend::EntryOf(*this, tier);
}

std::shared_ptr<const PoliceDifficultyProfile>
PoliceDifficultySettings::GetBlendedProfile(TournamentTier tier, float blend) const {
    return DifficultyBlend::Blended<PoliceDifficultyProfile>(*this, tier, blend,
                                                             &PoliceDifficultyProfile::Lerp);
}

void PoliceDifficultySettings::Register(engine::TypeRegistry& r) {
    // Registered first because the tier entries declared next are of this type.
    PoliceDifficultyProfile::Register(r);
    DifficultyBlend::RegisterTierEntries<PoliceDifficultySettings, PoliceDifficultyProfile>(
        r, "PoliceDifficultySettings");
}

} // namespace Karvex
