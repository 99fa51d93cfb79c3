#pragma once

#include "ai/RioterDifficultyProfile.h"
#include "engine/assets/Asset.h"
#include "tournament/TournamentTier.h"

#include <memory>

namespace engine {
class TypeRegistry;
}

namespace Karvex {

// One rioter difficulty profile per tier (data asset "RioterDifficultySettings"). Each entry starts
// with the profile defaults; a document may empty one with null, and a lookup of an empty entry
// then gives none.
struct RioterDifficultySettings : engine::Asset {
    std::shared_ptr<RioterDifficultyProfile> bronze = std::make_shared<RioterDifficultyProfile>();
    std::shared_ptr<RioterDifficultyProfile> silver = std::make_shared<RioterDifficultyProfile>();
    std::shared_ptr<RioterDifficultyProfile> gold = std::make_shared<RioterDifficultyProfile>();
    std::shared_ptr<RioterDifficultyProfile> diamond = std::make_shared<RioterDifficultyProfile>();

    // The shared profile of `tier` (`bronze` for a value outside the tiers); none when empty.
    std::shared_ptr<const RioterDifficultyProfile> GetProfile(TournamentTier tier) const;
    // A new profile moved from `tier`'s toward the tier below by `blend` (clamped to 0..1, NaN
    // as 0); none when `tier` has no entry, the tier's own values when the tier below has none.
    std::shared_ptr<const RioterDifficultyProfile> GetBlendedProfile(TournamentTier tier, float blend) const;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
