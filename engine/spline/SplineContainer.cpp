/*
 * Keeps local splines, the links between their knots and world-space copies of the splines in
 * step. Edits that shift indices go through the container so links_ can follow; changes made
 * through EditSpline are noticed later by comparing spline versions. GetWorldSpline refreshes a
 * copy on demand, and GetJunctionsBetween combines these copies with the link groups. Register
 * accepts splines and links in either order and checks one against the other.
 */
#include "engine/spline/SplineContainer.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {

// An edit made later through the returned reference is still noticed, because it raises the
// spline's version and GetWorldSpline compares that. An index out of range throws from at().
// Adding or removing knots here would leave the links on old indices.
Spline& SplineContainer::EditSpline(int index) {
    worldValid_ = false;
    return splines_.at(static_cast<size_t>(index));
}

int SplineContainer::AddSpline(Spline spline) {
    splines_.push_back(std::move(spline));
    worldValid_ = false;
    return splineCount() - 1;
}

void SplineContainer::RemoveSpline(int index) {
    if (index < 0 || index >= splineCount())
        return;
    splines_.erase(splines_.begin() + index);
    links_.OnSplineRemoved(index);
    // World copies are matched by index and version only. After a removal followed by an addition
    // the count is the same again, and a shifted spline could share its version with the old
    // entry, so the copies are discarded here.
    world_.clear();
    worldValid_ = false;
}

void SplineContainer::InsertKnot(int spline, int index, const BezierKnot& knot) {
    if (spline < 0 || spline >= splineCount())
        return;
    Spline& s = splines_[static_cast<size_t>(spline)];
    // Clamped here as well as in Spline, so the links are told the index where the knot really
    // went: 9 on a spline of 4 knots becomes 4.
    index = std::clamp(index, 0, s.knotCount());
    s.InsertKnot(index, knot);
    links_.OnKnotInserted({spline, index});
    worldValid_ = false;
}

void SplineContainer::RemoveKnot(int spline, int index) {
    // Checked before either side changes; otherwise Spline would ignore a bad index while the
    // links still shifted.
    if (spline < 0 || spline >= splineCount() || index < 0 || index >= GetSpline(spline).knotCount())
        return;
    splines_[static_cast<size_t>(spline)].RemoveKnot(index);
    links_.OnKnotRemoved({spline, index});
    worldValid_ = false;
}

int SplineContainer::FindSpline(std::string_view name) const {
    for (int i = 0; i < splineCount(); ++i)
        if (splines_[static_cast<size_t>(i)].name() == name)
            return i;
    return -1;
}

// The index is not checked here.
SplineHandle SplineContainer::GetHandle(int index) {
    return SplineHandle(this, index);
}

bool SplineContainer::KnotExists(SplineKnotIndex k) const {
    // The spline range is tested first because GetSpline throws on a bad index.
    return k.spline >= 0 && k.spline < splineCount() && k.knot >= 0 &&
           k.knot < GetSpline(k.spline).knotCount();
}

bool SplineContainer::LinkKnots(SplineKnotIndex a, SplineKnotIndex b) {
    // Both knots are checked before linking, so a refusal leaves the links as they were.
    for (const SplineKnotIndex& k : {a, b})
        if (!KnotExists(k)) {
            Log::Error("SplineContainer '" + name() + "': cannot link knot " + std::to_string(k.knot) +
                           " of spline " + std::to_string(k.spline) + ", it does not exist",
                       this);
            return false;
        }
    links_.Link(a, b);
    return true;
}

// The pointer refers to an entry of world_. It dangles once that array is refilled or cleared,
// which follows a removed spline, or the next call after an added one or a Transform change, so
// fetch it again rather than keep it.
const Spline* SplineContainer::GetWorldSpline(int index) const {
    if (index < 0 || index >= splineCount())
        return nullptr;
    const Transform& t = transform();
    if (!worldValid_ || t.version() != transformVersion_ || world_.size() != splines_.size()) {
        if (world_.size() != splines_.size() || t.version() != transformVersion_) {
            // A moved Transform or a different spline count makes every copy stale at once; fresh
            // entries have built = false, so each is computed only when asked for.
            world_.assign(splines_.size(), WorldCache{});
            transformVersion_ = t.version();
        }
        worldValid_ = true;
    }
    WorldCache& cache = world_[static_cast<size_t>(index)];
    const Spline& local = splines_[static_cast<size_t>(index)];
    // Catches edits to a single spline. The separate built flag is needed because a new entry's
    // version 0 equals that of an unedited spline.
    if (!cache.built || cache.sourceVersion != local.version()) {
        cache.spline = local.Transformed(t.localToWorldMatrix(), t.rotation());
        cache.sourceVersion = local.version();
        cache.built = true;
    }
    return &cache.spline;
}

std::vector<SplineJunction> SplineContainer::GetJunctionsBetween(int spline, float fromT, float toT) {
    std::vector<SplineJunction> out;
    // This pointer survives the GetWorldSpline calls in the loop below, since neither the spline
    // count nor the Transform changes there and world_ is not refilled.
    const Spline* world = GetWorldSpline(spline);
    if (world == nullptr)
        return out;
    const float lo = std::min(fromT, toT);
    const float hi = std::max(fromT, toT);
    for (const auto& group : links_.groups()) {
        for (const SplineKnotIndex& own : group) {
            if (own.spline != spline || own.knot >= world->knotCount())
                continue;
            const float t = world->KnotToT(own.knot);
            // A closed spline's first knot also sits at its end.
            const bool atEnd = world->closed() && own.knot == 0 && hi >= 1.f;
            if (!((t >= lo && t <= hi) || atEnd))
                continue;
            SplineJunction j;
            j.position = world->knot(own.knot).position;
            j.t = (t >= lo && t <= hi) ? t : 1.f;
            // The group includes the knot being visited, so connections lists it along with the
            // others.
            for (const SplineKnotIndex& member : group) {
                const Spline* other = GetWorldSpline(member.spline);
                if (other == nullptr || member.knot >= other->knotCount())
                    continue; // stale link after an outside edit
                j.connections.push_back(
                    {SplineHandle(this, member.spline), member.knot, other->KnotToT(member.knot)});
            }
            out.push_back(std::move(j));
        }
    }
    // Links are visited group by group, not along the curve, so the order by t is made here.
    std::stable_sort(out.begin(), out.end(),
                     [](const SplineJunction& a, const SplineJunction& b) { return a.t < b.t; });
    return out;
}

namespace {

using LinkGroups = std::vector<std::vector<SplineKnotIndex>>;

std::string KnotText(const SplineKnotIndex& k) {
    return "knot " + std::to_string(k.knot) + " of spline " + std::to_string(k.spline);
}

// The first linked knot the container's splines lack, as a message; empty when all exist.
std::string MissingLinkedKnot(const SplineContainer& c) {
    // Only upper bounds are tested; negative indices are refused earlier, by LinkKnots and by the
    // codec below.
    for (const auto& group : c.knotLinks().groups())
        for (const SplineKnotIndex& k : group)
            if (k.spline >= c.splineCount() || k.knot >= c.GetSpline(k.spline).knotCount())
                return "the knot links name " + KnotText(k) + ", which does not exist";
    return {};
}

} // namespace

void SplineContainer::Register(TypeRegistry& r) {
    // Links are checked against the splines by whichever of the two fields is read last. Links
    // given without any splines cannot be checked; queries skip such stale links.
    r.Component<SplineContainer>("SplineContainer")
        // Keeps the links already set, so replacing the splines never drops them.
        .Property("splines", &SplineContainer::splines,
                  [](SplineContainer& c, const std::vector<Spline>& splines) {
                      // RemoveSpline also drops the links of the spline it removes, so they are
                      // copied first and put back once the new splines are in. They may name
                      // missing knots until the check that follows.
                      const SplineKnotLinks links = c.links_;
                      while (c.splineCount() > 0)
                          c.RemoveSpline(c.splineCount() - 1);
                      for (const Spline& s : splines)
                          c.AddSpline(s);
                      c.links_ = links;
                  })
        .CheckObject(MissingLinkedKnot)
        .Property(
            "knotLinks", [](const SplineContainer& c) { return c.knotLinks().groups(); },
            [](SplineContainer& c, const LinkGroups& groups) {
                // Replaces all links, joining each member to the first of its group: a, b, c
                // becomes Link(a, b) and Link(a, c).
                c.links_.Clear();
                for (const auto& group : groups)
                    for (size_t i = 1; i < group.size(); ++i)
                        c.links_.Link(group[0], group[i]);
            })
        .Codec(
            [](LinkGroups& groups, const nlohmann::json& value, JsonReader& reader) {
                ReadValue(groups, value, reader);
                for (size_t g = 0; g < groups.size(); ++g) {
                    // While this scope lives, failures are reported against the group's index.
                    auto scope = reader.EnterIndex(g);
                    if (groups[g].size() < 2)
                        reader.Fail("a knot link group joins at least two knots");
                    // Only the sign can be judged while reading, as the splines may not be loaded
                    // yet; upper bounds wait for the object check.
                    for (const SplineKnotIndex& k : groups[g])
                        if (k.spline < 0 || k.knot < 0)
                            reader.Fail(KnotText(k) + " is not a knot index");
                }
            },
            nullptr)
        .CheckObject([](const SplineContainer& c) {
            return c.splineCount() > 0 ? MissingLinkedKnot(c) : std::string();
        });
}

} // namespace engine
