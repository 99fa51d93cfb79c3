#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/spline/BezierKnot.h"
#include "engine/spline/SplineNearest.h"
#include "engine/spline/SplineSample.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class TypeRegistry;

// A piecewise cubic curve through its knots, open or closed, in its own space.
//
// The parameter t runs from 0 (first knot) to 1 (last knot, or back to the first when closed) and
// is uniform per segment: knot i sits at t = i / segmentCount(). It is not proportional to arc
// length; use TToDistance / DistanceToT / Travel for even measures. Arc lengths come from a
// Gauss-Legendre table and projections from cached samples refined locally; both caches are
// rebuilt lazily after an edit, so queries stay cheap and deterministic.
class Spline {
public:
    Spline();
    // A spline through `knots`.
    explicit Spline(std::vector<BezierKnot> knots, bool closed = false);
    ~Spline();
    Spline(const Spline& other);
    Spline& operator=(const Spline& other);
    Spline(Spline&& other) noexcept;
    Spline& operator=(Spline&& other) noexcept;

    // Name for inspection and lookup.
    const std::string& name() const { return name_; }
    void SetName(std::string name);

    // Knots.
    int knotCount() const { return static_cast<int>(knots_.size()); }
    const std::vector<BezierKnot>& knots() const { return knots_; }
    // The knot at `index` (must be in range).
    const BezierKnot& knot(int index) const { return knots_.at(static_cast<size_t>(index)); }
    // Appends a knot.
    void AddKnot(const BezierKnot& knot);
    // Inserts a knot before `index` (clamped to 0..knotCount).
    void InsertKnot(int index, const BezierKnot& knot);
    // Replaces the knot at `index` (ignored when out of range).
    void SetKnot(int index, const BezierKnot& knot);
    // Removes the knot at `index` (ignored when out of range).
    void RemoveKnot(int index);
    // Removes every knot.
    void Clear();
    // Sets the tangent mode of every knot.
    void SetTangentMode(TangentMode mode);

    // A closed spline joins its last knot back to the first.
    bool closed() const { return closed_; }
    void SetClosed(bool closed);
    // Number of cubic pieces (0 with fewer than two knots).
    int segmentCount() const;
    // Bumped by every edit; lets owners cache derived data.
    uint64_t version() const { return version_; }

    // Parameter of knot `index` (clamped into range).
    float KnotToT(int index) const;
    // Tangent handles actually used at knot `index` (computed for Linear and AutoSmooth).
    Vector3 ResolvedTangentIn(int index) const;
    Vector3 ResolvedTangentOut(int index) const;

    // Point at t (clamped for open splines, wrapped for closed ones).
    Vector3 EvaluatePosition(float t) const;
    // Derivative of the position with respect to t (not normalised).
    Vector3 EvaluateTangent(float t) const;
    // Unit up vector at t, perpendicular to the direction of travel.
    Vector3 EvaluateUp(float t) const;
    // Interpolated knot size at t.
    float EvaluateSize(float t) const;
    // Position, unit tangent, up and size at t.
    SplineSample Evaluate(float t) const;

    // Whole arc length.
    float GetLength() const;
    // Arc length between two parameters, whatever their order.
    float CalculateLength(float fromT, float toT) const;
    // Arc length from the start to t.
    float TToDistance(float t) const;
    // Parameter at an arc length from the start (clamped to the length; wrapped when closed).
    float DistanceToT(float distance) const;
    // Parameter reached by moving `distance` along the curve from `fromT` (negative moves back);
    // clamped at the ends of an open spline, wrapped around a closed one.
    float Travel(float fromT, float distance) const;
    // Nearest point of the curve to `point`; among equally near points the smallest t wins.
    SplineNearest GetNearestPoint(const Vector3& point) const;

    // The same curve mapped by an affine matrix (points by `m`, up axes by `rotation`).
    Spline Transformed(const Matrix4x4& m, const Quaternion& rotation) const;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    struct Segment {
        Vector3 p0, p1, p2, p3;
    };
    struct Cache;
    void Touch();
    const Cache& GetCache() const;
    // Segment index and local parameter of t.
    void Locate(float t, int& segment, float& u) const;
    float NormaliseT(float t) const;
    float PartialLength(const Segment& s, float u0, float u1) const;
    Vector3 SegmentUp(int segment, float u, const Vector3& tangent) const;

    std::string name_;
    std::vector<BezierKnot> knots_;
    bool closed_ = false;
    uint64_t version_ = 0;
    mutable std::unique_ptr<Cache> cache_;
};

} // namespace engine
