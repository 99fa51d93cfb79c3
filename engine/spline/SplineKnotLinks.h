#pragma once

#include "engine/spline/SplineKnotIndex.h"

#include <vector>

namespace engine {

// Which knots of a container's splines are joined (junctions). Knots linked together form one
// group; groups keep the order they were created in and members the order they were linked in,
// so every query over junctions sees a stable order.
class SplineKnotLinks {
public:
    // Joins two knots (and the groups they already belong to).
    void Link(SplineKnotIndex a, SplineKnotIndex b);
    // Takes a knot out of its group; a group left with one knot disappears.
    void Unlink(SplineKnotIndex knot);
    // Removes every link.
    void Clear() { groups_.clear(); }
    // True when the knot is linked to at least one other.
    bool IsLinked(SplineKnotIndex knot) const { return FindGroup(knot) >= 0; }
    // The knots linked with `knot`, itself included (empty when not linked).
    std::vector<SplineKnotIndex> GetKnotLinks(SplineKnotIndex knot) const;
    // Every group, in creation order.
    const std::vector<std::vector<SplineKnotIndex>>& groups() const { return groups_; }
    // Forgets the knots of a removed spline and renumbers the splines after it.
    void OnSplineRemoved(int spline);
    // Keeps links pointing at the same knots after a knot was inserted or removed at `knot`.
    void OnKnotInserted(SplineKnotIndex knot);
    void OnKnotRemoved(SplineKnotIndex knot);

private:
    int FindGroup(SplineKnotIndex knot) const;
    void DropSmallGroups();

    std::vector<std::vector<SplineKnotIndex>> groups_;
};

} // namespace engine
