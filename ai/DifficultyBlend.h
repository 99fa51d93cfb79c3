#pragma once

#include "tournament/TournamentRules.h"
#include "tournament/TournamentTier.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Karvex::DifficultyBlend {

// The blend weight toward the previous tier: clamped to 0..1, not-a-number counts as 0.
inline float ClampWeight(float blend) {
    return std::isnan(blend) ? 0.f : std::clamp(blend, 0.f, 1.f);
}

// The settings' entry for `tier`: `bronze` for any value outside the named tiers.
template <class S> const auto& EntryOf(const S& settings, TournamentTier tier) {
    switch (tier) {
    case TournamentTier::Diamond:
        return settings.diamond;
    case TournamentTier::Gold:
        return settings.gold;
    case TournamentTier::Silver:
        return settings.silver;
    default:
        return settings.bronze;
    }
}

// A new profile between `tier`'s and the previous tier's; none when `tier` has no entry, and the
// tier's own values when the previous tier has none. `lerp(a, b, t)` blends two profiles.
template <class P, class S, class L>
std::shared_ptr<const P> Blended(const S& settings, TournamentTier tier, float blend, L lerp) {
    const std::shared_ptr<P>& own = EntryOf(settings, tier);
    if (!own)
        return nullptr;
    const std::shared_ptr<P>& below = EntryOf(settings, TournamentRules::GetPreviousTier(tier));
    const P& previous = below ? *below : *own;
    return std::make_shared<const P>(lerp(*own, previous, ClampWeight(blend)));
}

} // namespace Karvex::DifficultyBlend
