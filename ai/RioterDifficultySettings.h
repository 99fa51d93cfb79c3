#pragma once

#include "ai/RioterDifficultyProfile.h"
#include "engine/assets/Asset.h"
#include "tournament/TournamentTier.h"

#include <memory>

namespace engine {
class TypeRegistry;
}

namespace Karvex {

// One rioter difficulty profile per tier. The lookups arrive with the difficulty code.
struct RioterDifficultySettings : engine::Asset {
    RioterDifficultyProfile bronze;
    RioterDifficultyProfile silver;
    RioterDifficultyProfile gold;
    RioterDifficultyProfile diamond;

    // The profile of `tier`.
    std::shared_ptr<const RioterDifficultyProfile> GetProfile(TournamentTier tier) const;
    // A new profile blended from `tier` toward the tier below; none without a profile.
    std::shared_ptr<const RioterDifficultyProfile> GetBlendedProfile(TournamentTier tier, float blend) const;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
