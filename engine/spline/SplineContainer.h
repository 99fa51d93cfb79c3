#pragma once

#include "engine/core/Component.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineHandle.h"
#include "engine/spline/SplineJunction.h"
#include "engine/spline/SplineKnotLinks.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class TypeRegistry;

// Holds several splines in its Transform's space and the links (junctions) between their knots.
// World-space queries run on cached affine images of the splines, rebuilt when a spline is edited
// or the Transform moves. Knot sizes are not scaled by the Transform.
class SplineContainer final : public Component {
public:
    SplineContainer() = default;

    // Number of splines.
    int splineCount() const { return static_cast<int>(splines_.size()); }
    // The splines in local space.
    const std::vector<Spline>& splines() const { return splines_; }
    // The spline at `index` in local space (must be in range).
    const Spline& GetSpline(int index) const { return splines_.at(static_cast<size_t>(index)); }
    // Mutable access for edits that keep knot indices (moving knots, tangents, sizes, closing).
    Spline& EditSpline(int index);
    // Adds a spline; returns its index.
    int AddSpline(Spline spline);
    // Removes a spline and its links; later splines move down one index.
    void RemoveSpline(int index);
    // Inserts or removes a knot, keeping the links on the same knots.
    void InsertKnot(int spline, int index, const BezierKnot& knot);
    void RemoveKnot(int spline, int index);
    // Index of the first spline named `name`, or -1.
    int FindSpline(std::string_view name) const;
    // A world-space handle to the spline at `index`.
    SplineHandle GetHandle(int index);

    // Junction links between knots.
    const SplineKnotLinks& knotLinks() const { return links_; }
    // Links two knots; refuses (with an error) knots that do not exist.
    bool LinkKnots(SplineKnotIndex a, SplineKnotIndex b);
    // Unlinks a knot from its junction.
    void UnlinkKnot(SplineKnotIndex knot) { links_.Unlink(knot); }

    // The spline at `index` mapped into world space (nullptr when out of range).
    const Spline* GetWorldSpline(int index) const;
    // Junctions whose knot on `spline` has t in [fromT, toT] (either order), sorted by t, ties in
    // link order. A knot linked twice on the same spline gives one entry per knot.
    std::vector<SplineJunction> GetJunctionsBetween(int spline, float fromT, float toT);

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    // Documents set the links before the splines they join exist, so they need the links unchecked.
    struct WorldCache {
        uint64_t sourceVersion = 0;
        bool built = false;
        Spline spline;
    };
    bool KnotExists(SplineKnotIndex k) const;

    std::vector<Spline> splines_;
    SplineKnotLinks links_;
    mutable std::vector<WorldCache> world_;
    mutable uint32_t transformVersion_ = 0;
    mutable bool worldValid_ = false;
};

} // namespace engine
