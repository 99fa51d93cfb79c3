/*
 * Looks up and blends the per-tier profiles by handing this object to the shared DifficultyBlend
 * helpers. What the rioters add is their profile type and its Lerp.
 */
#include "ai/RioterDifficultySettings.h"

#include "ai/DifficultyTierEntries.h"

namespace Karvex {

std::shared_ptr<const RioterDifficultyProfile>
RioterDifficultySettings::GetProfile(TournamentTier tier) const {
    return DifficultyBlend::EntryOf(*this, tier);
}

std::shared_ptr<const RioterDifficultyProfile>
RioterDifficultySettings::GetBlendedProfile(TournamentTier tier, float blend) const {
    return DifficultyBlend::Blended<RioterDifficultyProfile>(*this, tier, blend,
                                                             &RioterDifficultyProfile::Lerp);
}

void RioterDifficultySettings::Register(engine::TypeRegistry& r) {
    // Declares the profile's own record as well, so a caller needs to register the settings alone.
    RioterDifficultyProfile::Register(r);
    DifficultyBlend::RegisterTierEntries<RioterDifficultySettings, RioterDifficultyProfile>(
        r, "RioterDifficultySettings");
}

} // namespace Karvex
