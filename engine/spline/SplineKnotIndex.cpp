/*
 * Exposes both indices of a knot reference to the type registry under their serialised names.
 */
#include "engine/spline/SplineKnotIndex.h"

#include "engine/assets/Reflection.h"

namespace engine {

void SplineKnotIndex::Register(TypeRegistry& r) {
    r.Record<SplineKnotIndex>("SplineKnotIndex")
        .Field("spline", &SplineKnotIndex::spline)
        .Field("knot", &SplineKnotIndex::knot);
}

} // namespace engine
