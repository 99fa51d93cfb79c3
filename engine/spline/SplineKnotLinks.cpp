/*
 * Keeps knot links as groups in which a knot sits at most once, and finds a knot's group by a
 * linear search. Linking starts, extends or merges groups; edits to the splines renumber the
 * stored indices. Whatever takes knots out ends by dropping groups with fewer than two members.
 */
#include "engine/spline/SplineKnotLinks.h"

#include <algorithm>

namespace engine {

int SplineKnotLinks::FindGroup(SplineKnotIndex knot) const {
    for (size_t g = 0; g < groups_.size(); ++g)
        if (std::find(groups_[g].begin(), groups_[g].end(), knot) != groups_[g].end())
            return static_cast<int>(g);
    return -1;
}

void SplineKnotLinks::Link(SplineKnotIndex a, SplineKnotIndex b) {
    if (a == b || a.spline < 0 || a.knot < 0 || b.spline < 0 || b.knot < 0)
        return;
    const int ga = FindGroup(a);
    const int gb = FindGroup(b);
    // Already joined. Going on would reach the merge with keep equal to gone and erase the very
    // group being kept.
    if (ga >= 0 && ga == gb)
        return;
    if (ga < 0 && gb < 0) {
        groups_.push_back({a, b});
    } else if (gb < 0) {
        groups_[static_cast<size_t>(ga)].push_back(b);
    } else if (ga < 0) {
        groups_[static_cast<size_t>(gb)].push_back(a);
    } else {
        // Merge into the older group so its place in the order is kept.
        const size_t keep = static_cast<size_t>(std::min(ga, gb));
        const size_t gone = static_cast<size_t>(std::max(ga, gb));
        // Moved out before the erase destroys it. keep is below gone, so its index still holds
        // after later groups shift down.
        auto moved = std::move(groups_[gone]);
        groups_.erase(groups_.begin() + static_cast<std::ptrdiff_t>(gone));
        groups_[keep].insert(groups_[keep].end(), moved.begin(), moved.end());
    }
}

void SplineKnotLinks::Unlink(SplineKnotIndex knot) {
    const int g = FindGroup(knot);
    if (g < 0)
        return;
    std::erase(groups_[static_cast<size_t>(g)], knot);
    DropSmallGroups();
}

std::vector<SplineKnotIndex> SplineKnotLinks::GetKnotLinks(SplineKnotIndex knot) const {
    const int g = FindGroup(knot);
    return g < 0 ? std::vector<SplineKnotIndex>{} : groups_[static_cast<size_t>(g)];
}

void SplineKnotLinks::OnSplineRemoved(int spline) {
    for (auto& group : groups_) {
        // Erase before renumbering: otherwise, on removing spline 1, spline 2 would become 1 and
        // be erased too.
        std::erase_if(group, [spline](const SplineKnotIndex& k) { return k.spline == spline; });
        for (auto& k : group)
            if (k.spline > spline)
                --k.spline;
    }
    DropSmallGroups();
}

void SplineKnotLinks::OnKnotInserted(SplineKnotIndex at) {
    for (auto& group : groups_)
        for (auto& k : group)
            if (k.spline == at.spline && k.knot >= at.knot)
                ++k.knot;
}

void SplineKnotLinks::OnKnotRemoved(SplineKnotIndex at) {
    for (auto& group : groups_) {
        std::erase(group, at);
        for (auto& k : group)
            if (k.spline == at.spline && k.knot > at.knot)
                --k.knot;
    }
    DropSmallGroups();
}

// IsLinked only asks whether some group holds the knot, so a lone knot must not keep its group.
void SplineKnotLinks::DropSmallGroups() {
    std::erase_if(groups_, [](const std::vector<SplineKnotIndex>& g) { return g.size() < 2; });
}

} // namespace engine
