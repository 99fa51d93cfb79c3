#pragma once

namespace engine {

class TypeRegistry;

// Registers SplineContainer with its splines (Spline records of BezierKnot records, closed flags)
// and knot links, and the TangentMode enum, so documents can name them:
//   {"type": "SplineContainer", "fields": {
//      "splines": [{"name": "Route", "closed": false,
//                   "knots": [{"position": [0, 0, 0], "tangentOut": [0, 0, 1], "mode": "Bezier"}, ...]}],
//      "knotLinks": [[{"spline": 0, "knot": 2}, {"spline": 1, "knot": 0}]]}}
// Each knot link group joins knots that must exist in the container's splines.
void RegisterSplineTypes(TypeRegistry& registry);

} // namespace engine
