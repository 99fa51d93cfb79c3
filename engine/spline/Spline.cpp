/*
 * Evaluates a piecewise cubic Bezier curve by parameter or by arc length, finds its nearest point
 * to a position and maps it through a matrix. The knots are the stored data; control points, the
 * arc-length table and projection samples are derived from them in a cache that GetCache builds on
 * first need and Touch discards. Point queries turn t into a segment and a local u with Locate,
 * then apply the Bezier formulas to cached control points. Distance queries start from the table
 * and integrate only the remainder. A change to the knots or to closed_ must drop the cache, or
 * later queries answer for the old shape.
 */
#include "engine/spline/Spline.h"

#include "engine/assets/Reflection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

// Arc-length table resolution: sub-intervals per segment, each integrated by 5-point Gauss-Legendre.
constexpr int kLengthSteps = 16;
// Projection samples per segment before the local refinement.
constexpr int kProjectionSamples = 24;
// Each golden-section step keeps about 0.618 of the bracket, so 40 steps leave roughly 4e-9 of its
// first width, finer than a float t near 1 can resolve.
constexpr int kRefineIterations = 40;

// Nodes and weights for the interval -1..1. The weights sum to 2, so PartialLength has to scale
// its sum by half the width of the real interval.
constexpr float kGaussX[5] = {-0.9061798459f, -0.5384693101f, 0.f, 0.5384693101f, 0.9061798459f};
constexpr float kGaussW[5] = {0.2369268851f, 0.4786286705f, 0.5688888889f, 0.4786286705f, 0.2369268851f};

Vector3 Add(const Vector3& a, const Vector3& b) {
    return Vector3(a.x + b.x, a.y + b.y, a.z + b.z);
}
Vector3 Sub(const Vector3& a, const Vector3& b) {
    return Vector3(a.x - b.x, a.y - b.y, a.z - b.z);
}
Vector3 Mul(const Vector3& a, float s) {
    return Vector3(a.x * s, a.y * s, a.z * s);
}
float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float Length(const Vector3& a) {
    return std::sqrt(Dot(a, a));
}
// Gives zero instead of dividing by a near-zero length. The squared length of a result is
// therefore about 1 or exactly 0, which is why callers compare it with 0.5.
Vector3 Unit(const Vector3& a) {
    const float len = Length(a);
    return len > 1e-12f ? Mul(a, 1.f / len) : Vector3::Zero();
}

Vector3 BezierPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float u) {
    const float v = 1.f - u;
    return Add(Add(Mul(p0, v * v * v), Mul(p1, 3.f * v * v * u)),
               Add(Mul(p2, 3.f * v * u * u), Mul(p3, u * u * u)));
}

// Derivative by the local u, not by t. It vanishes at u = 0 when p1 equals p0, and at u = 1 when
// p2 equals p3.
Vector3 BezierDerivative(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                         float u) {
    const float v = 1.f - u;
    return Add(Add(Mul(Sub(p1, p0), 3.f * v * v), Mul(Sub(p2, p1), 6.f * v * u)),
               Mul(Sub(p3, p2), 3.f * u * u));
}

// Returns the fraction along a..b nearest to p, not the point. With a = (0,0,0), b = (4,0,0) and p
// = (1,5,0) it is 4 / 16 = 0.25. A segment of no length gives 0, which avoids a division by zero.
float ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    const Vector3 ab = Sub(b, a);
    const float len2 = Dot(ab, ab);
    if (len2 <= 0.f)
        return 0.f;
    return std::clamp(Dot(Sub(p, a), ab) / len2, 0.f, 1.f);
}

float Dist2(const Vector3& a, const Vector3& b) {
    const Vector3 d = Sub(a, b);
    return Dot(d, d);
}

} // namespace

// Everything here follows from the knots and the closed flag alone, so it can be dropped and
// rebuilt at will. The three arrays are filled together and must describe the same state.
struct Spline::Cache {
    std::vector<Segment> segments;
    std::vector<float> cumulative; // arc length at each table step, segments * kLengthSteps + 1 entries
    std::vector<Vector3> samples;  // positions at each projection step, segments * kProjectionSamples + 1
};

Spline::Spline(std::vector<BezierKnot> knots, bool closed) : knots_(std::move(knots)), closed_(closed) {}

// Defined here rather than in the header because destroying the unique_ptr needs the complete
// Cache type.
Spline::Spline() = default;
Spline::~Spline() = default;

// The cache is not copied; the new object builds its own on the first query.
Spline::Spline(const Spline& other)
    : name_(other.name_), knots_(other.knots_), closed_(other.closed_), version_(other.version_) {}

Spline& Spline::operator=(const Spline& other) {
    if (this != &other) {
        name_ = other.name_;
        knots_ = other.knots_;
        // With versions 3 and 7 the result is 8 whichever way the assignment goes. The
        // self-assignment test keeps the version and the cache when nothing changes.
        closed_ = other.closed_;
        // Monotonic per object, so caches keyed on the version never see an old value again.
        version_ = std::max(version_, other.version_) + 1;
        cache_.reset();
    }
    return *this;
}

Spline::Spline(Spline&& other) noexcept
    : name_(std::move(other.name_)), knots_(std::move(other.knots_)), closed_(other.closed_),
      version_(other.version_), cache_(std::move(other.cache_)) {}

Spline& Spline::operator=(Spline&& other) noexcept {
    if (this != &other) {
        name_ = std::move(other.name_);
        knots_ = std::move(other.knots_);
        closed_ = other.closed_;
        version_ = std::max(version_, other.version_) + 1;
        // Moving the cache along is valid because it belongs to the knots moved with it and does
        // not depend on the version number.
        cache_ = std::move(other.cache_);
    }
    return *this;
}

void Spline::SetName(std::string name) {
    name_ = std::move(name);
}

// The common end of the edits below: owners see a new version, and the next query rebuilds the
// cache. References obtained from GetCache dangle after this.
void Spline::Touch() {
    ++version_;
    cache_.reset();
}

void Spline::AddKnot(const BezierKnot& knot) {
    knots_.push_back(knot);
    Touch();
}

void Spline::InsertKnot(int index, const BezierKnot& knot) {
    index = std::clamp(index, 0, knotCount());
    knots_.insert(knots_.begin() + index, knot);
    Touch();
}

void Spline::SetKnot(int index, const BezierKnot& knot) {
    if (index < 0 || index >= knotCount())
        return;
    knots_[static_cast<size_t>(index)] = knot;
    Touch();
}

void Spline::RemoveKnot(int index) {
    if (index < 0 || index >= knotCount())
        return;
    knots_.erase(knots_.begin() + index);
    Touch();
}

void Spline::Clear() {
    knots_.clear();
    Touch();
}

void Spline::SetTangentMode(TangentMode mode) {
    for (auto& k : knots_)
        k.mode = mode;
    Touch();
}

// Setting the same value again leaves the version alone, so owners do not rebuild their derived
// data for nothing.
void Spline::SetClosed(bool closed) {
    if (closed_ == closed)
        return;
    closed_ = closed;
    Touch();
}

int Spline::segmentCount() const {
    const int n = knotCount();
    if (n < 2)
        return 0;
    // A closed spline has one more piece, from the last knot back to the first: 4 knots give 4
    // segments closed and 3 open.
    return closed_ ? n : n - 1;
}

float Spline::KnotToT(int index) const {
    const int segments = segmentCount();
    if (segments == 0)
        return 0.f;
    index = std::clamp(index, 0, knotCount() - 1);
    // Knot 3 of 4 sits at 3 / 3 = 1 on an open spline but at 3 / 4 = 0.75 on a closed one, where t
    // = 1 is the first knot again.
    return static_cast<float>(index) / static_cast<float>(segments);
}

// Handles are offsets from the knot, not positions. Bezier knots return the stored value; the
// other modes derive it from neighbouring positions, so moving one knot also reshapes segments
// beyond its own.
Vector3 Spline::ResolvedTangentOut(int index) const {
    const int n = knotCount();
    if (index < 0 || index >= n)
        return Vector3::Zero();
    const BezierKnot& k = knots_[static_cast<size_t>(index)];
    if (k.mode == TangentMode::Bezier)
        return k.tangentOut;
    // Closed splines wrap round for neighbours. With two closed knots both neighbours are the same
    // knot, so the smooth direction below comes out as zero.
    const bool hasNext = closed_ ? n > 1 : index + 1 < n;
    const bool hasPrev = closed_ ? n > 1 : index > 0;
    const Vector3 next = hasNext ? knots_[static_cast<size_t>((index + 1) % n)].position : k.position;
    const Vector3 prev = hasPrev ? knots_[static_cast<size_t>((index + n - 1) % n)].position : k.position;
    // A third of the chord, used at both ends of a segment, gives a straight piece at constant
    // speed. A smooth first knot of an open spline has no previous neighbour and aims straight at
    // the next one too.
    if (k.mode == TangentMode::Linear || !hasPrev)
        return hasNext ? Mul(Sub(next, k.position), 1.f / 3.f) : Vector3::Zero();
    if (!hasNext)
        return Mul(Sub(k.position, prev), 1.f / 3.f);
    // Direction from the neighbours, reach from the distance to the next knot: smooth without
    // the overshoot plain Catmull-Rom shows on unevenly spaced knots.
    return Mul(Unit(Sub(next, prev)), Length(Sub(next, k.position)) / 3.f);
}

// Mirrors ResolvedTangentOut, with the reach taken from the distance to the previous knot. In and
// out handles of a smooth knot share a line but can differ in length.
Vector3 Spline::ResolvedTangentIn(int index) const {
    const int n = knotCount();
    if (index < 0 || index >= n)
        return Vector3::Zero();
    const BezierKnot& k = knots_[static_cast<size_t>(index)];
    if (k.mode == TangentMode::Bezier)
        return k.tangentIn;
    const bool hasNext = closed_ ? n > 1 : index + 1 < n;
    const bool hasPrev = closed_ ? n > 1 : index > 0;
    const Vector3 next = hasNext ? knots_[static_cast<size_t>((index + 1) % n)].position : k.position;
    const Vector3 prev = hasPrev ? knots_[static_cast<size_t>((index + n - 1) % n)].position : k.position;
    if (k.mode == TangentMode::Linear || !hasNext)
        return hasPrev ? Mul(Sub(prev, k.position), 1.f / 3.f) : Vector3::Zero();
    if (!hasPrev)
        return Mul(Sub(k.position, next), 1.f / 3.f);
    // The negative length turns the shared direction backwards. For prev (0,0,0), knot (3,0,0) and
    // next (3,3,0) the handle is about (-0.707, -0.707, 0), and the outgoing one is its opposite.
    return Mul(Unit(Sub(next, prev)), -Length(Sub(k.position, prev)) / 3.f);
}

// Built inside const queries, hence the mutable member. The reference holds until the next edit or
// assignment.
const Spline::Cache& Spline::GetCache() const {
    if (cache_)
        return *cache_;
    auto cache = std::make_unique<Cache>();
    const int segments = segmentCount();
    const int n = knotCount();
    cache->segments.reserve(static_cast<size_t>(segments));
    for (int s = 0; s < segments; ++s) {
        const int a = s;
        // The modulo only matters for the closing segment, whose end is knot 0.
        const int b = (s + 1) % n;
        const Vector3& pa = knots_[static_cast<size_t>(a)].position;
        const Vector3& pb = knots_[static_cast<size_t>(b)].position;
        cache->segments.push_back({pa, Add(pa, ResolvedTangentOut(a)), Add(pb, ResolvedTangentIn(b)), pb});
    }
    // The leading zero keeps the table non-empty, so GetLength can read back() even without knots
    // or segments.
    cache->cumulative.assign(1, 0.f);
    cache->samples.clear();
    if (segments == 0 && n == 1)
        cache->samples.push_back(knots_[0].position);
    float total = 0.f;
    for (int s = 0; s < segments; ++s) {
        const Segment& seg = cache->segments[static_cast<size_t>(s)];
        for (int k = 0; k < kLengthSteps; ++k) {
            total += PartialLength(seg, static_cast<float>(k) / kLengthSteps,
                                   static_cast<float>(k + 1) / kLengthSteps);
            cache->cumulative.push_back(total);
        }
        // Segments after the first skip j = 0, since that point is the end of the one before. Two
        // segments thus give 25 + 24 = 49 samples, and sample j sits at t = j / 48.
        for (int j = (s == 0 ? 0 : 1); j <= kProjectionSamples; ++j)
            cache->samples.push_back(
                BezierPoint(seg.p0, seg.p1, seg.p2, seg.p3, static_cast<float>(j) / kProjectionSamples));
    }
    cache_ = std::move(cache);
    return *cache_;
}

// Integrates speed over u0..u1. At a constant speed of 3 from 0 to 0.5, half is 0.25 and the
// weighted sum is 3 * 2 = 6, giving a length of 1.5. An empty or reversed range gives 0.
float Spline::PartialLength(const Segment& s, float u0, float u1) const {
    if (u1 <= u0)
        return 0.f;
    const float half = 0.5f * (u1 - u0);
    const float mid = 0.5f * (u1 + u0);
    float sum = 0.f;
    for (int i = 0; i < 5; ++i)
        sum += kGaussW[i] * Length(BezierDerivative(s.p0, s.p1, s.p2, s.p3, mid + half * kGaussX[i]));
    return sum * half;
}

// Brings any t into 0..1. Values already inside, 1 included, pass unchanged, so the end of a
// closed spline stays distinct from its start.
float Spline::NormaliseT(float t) const {
    if (std::isnan(t))
        return 0.f;
    if (t >= 0.f && t <= 1.f)
        return t;
    // Infinity is clamped even when closed, because inf - floor(inf) would be NaN.
    if (!closed_ || std::isinf(t))
        return std::clamp(t, 0.f, 1.f);
    // Floor rather than truncation makes negative values wrap forwards: 2.25 becomes 0.25 and
    // -0.25 becomes 0.75.
    return t - std::floor(t);
}

void Spline::Locate(float t, int& segment, float& u) const {
    const int segments = segmentCount();
    const float x = NormaliseT(t) * static_cast<float>(segments);
    // At t = 1, x equals the segment count; the min selects the last segment, and u then becomes
    // 1.
    segment = std::min(static_cast<int>(std::floor(x)), segments - 1);
    u = std::clamp(x - static_cast<float>(segment), 0.f, 1.f);
}

Vector3 Spline::EvaluatePosition(float t) const {
    if (knots_.empty())
        return Vector3::Zero();
    if (segmentCount() == 0)
        return knots_[0].position;
    int s;
    float u;
    Locate(t, s, u);
    const Segment& seg = GetCache().segments[static_cast<size_t>(s)];
    return BezierPoint(seg.p0, seg.p1, seg.p2, seg.p3, u);
}

Vector3 Spline::EvaluateTangent(float t) const {
    if (segmentCount() == 0)
        return Vector3::Zero();
    int s;
    float u;
    Locate(t, s, u);
    const Segment& seg = GetCache().segments[static_cast<size_t>(s)];
    // Since u = t * segments - s, the chain rule multiplies the local derivative by the segment
    // count.
    return Mul(BezierDerivative(seg.p0, seg.p1, seg.p2, seg.p3, u), static_cast<float>(segmentCount()));
}

// Blends the up axes of the two end knots and removes the part along the tangent. Needs a unit
// tangent, otherwise the subtraction does not leave a perpendicular vector.
Vector3 Spline::SegmentUp(int segment, float u, const Vector3& tangent) const {
    const int n = knotCount();
    const Vector3 upA = knots_[static_cast<size_t>(segment % n)].rotation * Vector3::Up();
    const Vector3 upB = knots_[static_cast<size_t>((segment + 1) % n)].rotation * Vector3::Up();
    Vector3 up = Add(Mul(upA, 1.f - u), Mul(upB, u));
    // A candidate parallel to the tangent, or a blend of opposite axes that cancels, shrinks to
    // zero and is passed over. A tangent cannot be parallel to both the world up and forward axes,
    // so one of the later candidates serves.
    for (const Vector3& candidate : {up, Vector3::Up(), Vector3::Forward()}) {
        const Vector3 ortho = Unit(Sub(candidate, Mul(tangent, Dot(candidate, tangent))));
        if (Dot(ortho, ortho) > 0.5f)
            return ortho;
    }
    return Vector3::Up();
}

SplineSample Spline::Evaluate(float t) const {
    SplineSample out;
    out.t = NormaliseT(t);
    if (knots_.empty())
        return out;
    // A lone knot has no direction of travel, so its own rotation supplies the axes.
    if (segmentCount() == 0) {
        out.position = knots_[0].position;
        out.tangent = Unit(knots_[0].rotation * Vector3::Forward());
        out.up = Unit(knots_[0].rotation * Vector3::Up());
        out.size = knots_[0].size;
        return out;
    }
    int s;
    float u;
    Locate(t, s, u);
    const Segment& seg = GetCache().segments[static_cast<size_t>(s)];
    out.position = BezierPoint(seg.p0, seg.p1, seg.p2, seg.p3, u);
    Vector3 dir = Unit(BezierDerivative(seg.p0, seg.p1, seg.p2, seg.p3, u));
    if (Dot(dir, dir) < 0.5f) {
        // Zero handles stall the curve at a knot; the chord still gives the way it goes.
        dir = Unit(Sub(seg.p3, seg.p0));
        // Even the chord is zero when both end knots coincide; a fixed direction keeps the tangent
        // a unit vector for SegmentUp.
        if (Dot(dir, dir) < 0.5f)
            dir = Vector3::Forward();
    }
    out.tangent = dir;
    out.up = SegmentUp(s, u, dir);
    const int n = knotCount();
    out.size =
        knots_[static_cast<size_t>(s)].size * (1.f - u) + knots_[static_cast<size_t>((s + 1) % n)].size * u;
    return out;
}

Vector3 Spline::EvaluateUp(float t) const {
    return Evaluate(t).up;
}

float Spline::EvaluateSize(float t) const {
    return Evaluate(t).size;
}

float Spline::GetLength() const {
    return GetCache().cumulative.back();
}

// Takes the table entry at or below t and integrates the rest. With u = 0.3, k = int(4.8) = 4 and
// u0 = 0.25, so only 0.25..0.3 is integrated.
float Spline::TToDistance(float t) const {
    if (segmentCount() == 0)
        return 0.f;
    const float nt = NormaliseT(t);
    if (nt >= 1.f)
        return GetLength();
    int s;
    float u;
    Locate(nt, s, u);
    const Cache& c = GetCache();
    const int k = std::min(static_cast<int>(u * kLengthSteps), kLengthSteps - 1);
    const float u0 = static_cast<float>(k) / kLengthSteps;
    return c.cumulative[static_cast<size_t>(s * kLengthSteps + k)] +
           PartialLength(c.segments[static_cast<size_t>(s)], u0, u);
}

// The difference is taken in parameter order and never crosses the seam of a closed spline: from
// 0.9 to 0.1 it measures the long part between them.
float Spline::CalculateLength(float fromT, float toT) const {
    return std::fabs(TToDistance(toT) - TToDistance(fromT));
}

// Inverse of TToDistance. The table narrows the answer to one sub-interval, and root finding on
// PartialLength settles the place inside it.
float Spline::DistanceToT(float distance) const {
    const float total = GetLength();
    if (total <= 0.f || std::isnan(distance))
        return 0.f;
    // With a length of 10, -2 becomes 8 and 25 becomes 5. Exactly 10 is not wrapped, so the full
    // length maps to t = 1 rather than 0.
    if (closed_ && (distance < 0.f || distance > total) && std::isfinite(distance))
        distance -= std::floor(distance / total) * total;
    if (distance <= 0.f)
        return 0.f;
    if (distance >= total)
        return 1.f;
    const Cache& c = GetCache();
    // upper_bound steps past equal entries, so sub-intervals of zero length are skipped: in 0, 1,
    // 1, 2 a distance of 1 selects the last interval. The clamp keeps idx + 1 inside the table.
    const auto it = std::upper_bound(c.cumulative.begin(), c.cumulative.end(), distance);
    const int last = static_cast<int>(c.cumulative.size()) - 2;
    const int idx = std::clamp(static_cast<int>(it - c.cumulative.begin()) - 1, 0, last);
    const int s = idx / kLengthSteps;
    const int k = idx % kLengthSteps;
    const Segment& seg = c.segments[static_cast<size_t>(s)];
    const float rem = distance - c.cumulative[static_cast<size_t>(idx)];
    const float span = c.cumulative[static_cast<size_t>(idx) + 1] - c.cumulative[static_cast<size_t>(idx)];
    const float lo0 = static_cast<float>(k) / kLengthSteps;
    float lo = lo0;
    float hi = static_cast<float>(k + 1) / kLengthSteps;
    // The first guess assumes constant speed within the sub-interval, usually close enough for few
    // iterations.
    float u = span > 0.f ? lo + (hi - lo) * std::clamp(rem / span, 0.f, 1.f) : lo;
    // Newton on the sub-interval, falling back to bisection when a step leaves the bracket.
    for (int i = 0; i < 16; ++i) {
        // Measured from the fixed start lo0, not from lo, which moves as the bracket shrinks.
        // Length grows with u, so the sign of f tells which side holds the root.
        const float f = PartialLength(seg, lo0, u) - rem;
        if (std::fabs(f) <= 1e-6f * std::max(1.f, total))
            break;
        if (f > 0.f)
            hi = u;
        else
            lo = u;
        const float speed = Length(BezierDerivative(seg.p0, seg.p1, seg.p2, seg.p3, u));
        float next = speed > 1e-9f ? u - f / speed : 0.5f * (lo + hi);
        // Written as a negated test so that a NaN step also falls back to bisection.
        if (!(next > lo && next < hi))
            next = 0.5f * (lo + hi);
        u = next;
    }
    return std::clamp((static_cast<float>(s) + u) / static_cast<float>(segmentCount()), 0.f, 1.f);
}

// Works in arc length: on a closed spline of length 10, moving 5 from distance 8 gives 13, which
// DistanceToT wraps to 3. A spline without length, or a NaN distance, leaves the start where it
// was.
float Spline::Travel(float fromT, float distance) const {
    const float total = GetLength();
    const float start = NormaliseT(fromT);
    if (total <= 0.f || std::isnan(distance))
        return start;
    const float target = TToDistance(start) + distance;
    if (!closed_) {
        if (target >= total)
            return 1.f;
        if (target <= 0.f)
            return 0.f;
    }
    return DistanceToT(target);
}

// Searches in two stages: the chords between cached samples pick the right neighbourhood, then a
// golden-section search follows the true curve there.
SplineNearest Spline::GetNearestPoint(const Vector3& point) const {
    SplineNearest out;
    if (knots_.empty())
        return out;
    if (segmentCount() == 0) {
        out.position = knots_[0].position;
        out.distance = Length(Sub(point, out.position));
        return out;
    }
    const Cache& c = GetCache();
    const int pieces = static_cast<int>(c.samples.size()) - 1;
    const float step = 1.f / static_cast<float>(pieces);
    int best = 0;
    float bestU = 0.f;
    float bestD2 = std::numeric_limits<float>::infinity();
    for (int j = 0; j < pieces; ++j) {
        const Vector3& a = c.samples[static_cast<size_t>(j)];
        const Vector3& b = c.samples[static_cast<size_t>(j) + 1];
        const float u = ClosestOnSegment(a, b, point);
        const float d2 = Dist2(Add(a, Mul(Sub(b, a), u)), point);
        // The strict comparison keeps the earliest piece when several are equally near.
        if (d2 < bestD2) {
            bestD2 = d2;
            best = j;
            bestU = u;
        }
    }
    float estimate = (static_cast<float>(best) + bestU) * step;
    // Refine on the curve around the sampled estimate (golden section on the squared distance).
    float lo = (static_cast<float>(best) - 1.f) * step;
    // The bracket spans the best piece and one on each side, since the curve's nearest point can
    // lie just outside the piece whose chord won. On a closed spline it may run past 0 or 1, and
    // EvaluatePosition wraps it.
    float hi = (static_cast<float>(best) + 2.f) * step;
    if (!closed_) {
        lo = std::max(lo, 0.f);
        hi = std::min(hi, 1.f);
    }
    auto dist2At = [&](float t) { return Dist2(EvaluatePosition(t), point); };
    constexpr float kGolden = 0.6180339887f;
    float x1 = hi - kGolden * (hi - lo);
    float x2 = lo + kGolden * (hi - lo);
    float f1 = dist2At(x1);
    float f2 = dist2At(x2);
    for (int i = 0; i < kRefineIterations; ++i) {
        // One inner point and its distance are reused each time, which the golden ratio makes
        // possible, so a step costs a single curve evaluation.
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kGolden * (hi - lo);
            f1 = dist2At(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kGolden * (hi - lo);
            f2 = dist2At(x2);
        }
    }
    float refined = f1 <= f2 ? x1 : x2;
    // The ends of the bracket can be the answer (an open end); keep whichever is nearest.
    float bestT = estimate;
    float bestF = dist2At(estimate);
    for (float candidate : {refined, lo, hi}) {
        const float f = dist2At(candidate);
        if (f < bestF) {
            bestF = f;
            bestT = candidate;
        }
    }
    bestT = NormaliseT(bestT);
    // The two ends of a closed spline are the same point; reporting 0 gives it one parameter.
    if (closed_ && bestT >= 1.f)
        bestT = 0.f;
    out.t = bestT;
    out.position = EvaluatePosition(bestT);
    out.distance = Length(Sub(point, out.position));
    return out;
}

// Maps control points, which for an affine map equals mapping the curve itself.
Spline Spline::Transformed(const Matrix4x4& m, const Quaternion& rotation) const {
    Spline out;
    out.name_ = name_;
    out.closed_ = closed_;
    out.knots_.reserve(knots_.size());
    for (int i = 0; i < knotCount(); ++i) {
        const BezierKnot& k = knots_[static_cast<size_t>(i)];
        BezierKnot w = k;
        w.position = m.MultiplyPoint3x4(k.position);
        // Resolved handles are stored and the mode set to Bezier, because smooth handles
        // recomputed from the mapped knots would differ under uneven scaling.
        w.tangentIn = m.MultiplyVector(ResolvedTangentIn(i));
        w.tangentOut = m.MultiplyVector(ResolvedTangentOut(i));
        w.rotation = rotation * k.rotation;
        w.mode = TangentMode::Bezier;
        out.knots_.push_back(w);
    }
    return out;
}

void Spline::Register(TypeRegistry& r) {
    r.Record<Spline>("Spline")
        .Property("name", &Spline::name, &Spline::SetName)
        .Property("closed", &Spline::closed, &Spline::SetClosed)
        .Property("knots", &Spline::knots, [](Spline& s, const std::vector<BezierKnot>& knots) {
            // Goes through Clear and AddKnot so that the version moves and the cache is dropped,
            // as with any other edit.
            s.Clear();
            for (const BezierKnot& k : knots)
                s.AddKnot(k);
        });
}

} // namespace engine
