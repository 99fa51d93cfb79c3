/*
 * Registers what spline documents are made of, from the tangent mode enum through knots, knot
 * references and splines up to the container that holds them.
 */
#include "engine/spline/SplineTypes.h"

#include "engine/assets/Reflection.h"
#include "engine/spline/SplineContainer.h"

namespace engine {

void RegisterSplineTypes(TypeRegistry& r) {
    r.Enum<TangentMode>("TangentMode", {{"Linear", TangentMode::Linear},
                                        {"AutoSmooth", TangentMode::AutoSmooth},
                                        {"Bezier", TangentMode::Bezier}});
    BezierKnot::Register(r);
    SplineKnotIndex::Register(r);
    Spline::Register(r);
    SplineContainer::Register(r);
}

} // namespace engine
