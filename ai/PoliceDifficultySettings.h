#pragma once

#include "ai/PoliceDifficultyProfile.h"
#include "engine/assets/Asset.h"
#include "tournament/TournamentTier.h"

#include <memory>

namespace engine {
class TypeRegistry;
}

namespace Karvex {

// One police difficulty profile per tier. The lookups arrive with the difficulty code.
struct PoliceDifficultySettings : engine::Asset {
    PoliceDifficultyProfile bronze;
    PoliceDifficultyProfile silver;
    PoliceDifficultyProfile gold;
    PoliceDifficultyProfile diamond;

    // The profile of `tier`.
    std::shared_ptr<const PoliceDifficultyProfile> GetProfile(TournamentTier tier) const;
    // A new profile blended from `tier` toward the tier below; none without a profile.
    std::shared_ptr<const PoliceDifficultyProfile> GetBlendedProfile(TournamentTier tier, float blend) const;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
