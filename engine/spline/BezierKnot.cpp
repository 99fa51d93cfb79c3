/*
 * Describes BezierKnot to the type registry for serialisation, pairing each of its six data
 * members with a name given as a string.
 */
#include "engine/spline/BezierKnot.h"

#include "engine/assets/Reflection.h"

namespace engine {

void BezierKnot::Register(TypeRegistry& r) {
    r.Record<BezierKnot>("BezierKnot")
        .Field("position", &BezierKnot::position)
        .Field("tangentIn", &BezierKnot::tangentIn)
        .Field("tangentOut", &BezierKnot::tangentOut)
        .Field("rotation", &BezierKnot::rotation)
        .Field("size", &BezierKnot::size)
        .Field("mode", &BezierKnot::mode);
}

} // namespace engine
