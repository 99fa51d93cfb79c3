#include "engine/spline/SplineTypes.h"

#include "engine/assets/Reflection.h"
#include "engine/spline/SplineContainer.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::json;
using LinkGroups = std::vector<std::vector<SplineKnotIndex>>;

std::string KnotText(const SplineKnotIndex& k) {
    return "knot " + std::to_string(k.knot) + " of spline " + std::to_string(k.spline);
}

// The first linked knot the container's splines lack, as a message; empty when all exist.
std::string MissingLinkedKnot(const SplineContainer& c) {
    for (const auto& group : c.knotLinks().groups())
        for (const SplineKnotIndex& k : group)
            if (k.spline >= c.splineCount() || k.knot >= c.GetSpline(k.spline).knotCount())
                return "the knot links name " + KnotText(k) + ", which does not exist";
    return {};
}

} // namespace

void RegisterSplineTypes(TypeRegistry& r) {
    r.Enum<TangentMode>("TangentMode", {{"Linear", TangentMode::Linear},
                                        {"AutoSmooth", TangentMode::AutoSmooth},
                                        {"Bezier", TangentMode::Bezier}});
    r.Record<BezierKnot>("BezierKnot")
        .Field("position", &BezierKnot::position)
        .Field("tangentIn", &BezierKnot::tangentIn)
        .Field("tangentOut", &BezierKnot::tangentOut)
        .Field("rotation", &BezierKnot::rotation)
        .Field("size", &BezierKnot::size)
        .Field("mode", &BezierKnot::mode);
    r.Record<SplineKnotIndex>("SplineKnotIndex")
        .Field("spline", &SplineKnotIndex::spline)
        .Field("knot", &SplineKnotIndex::knot);
    r.Record<Spline>("Spline")
        .Property("name", &Spline::name, &Spline::SetName)
        .Property("closed", &Spline::closed, &Spline::SetClosed)
        .Property("knots", &Spline::knots, [](Spline& s, const std::vector<BezierKnot>& knots) {
            s.Clear();
            for (const BezierKnot& k : knots)
                s.AddKnot(k);
        });

    r.Component<SplineContainer>("SplineContainer")
        // Keeps the links already set, so replacing the splines never drops them.
        .Property("splines", &SplineContainer::splines,
                  [](SplineContainer& c, const std::vector<Spline>& splines) {
                      const SplineKnotLinks links = c.links_;
                      while (c.splineCount() > 0)
                          c.RemoveSpline(c.splineCount() - 1);
                      for (const Spline& s : splines)
                          c.AddSpline(s);
                      c.links_ = links;
                  })
        .Property(
            "knotLinks", [](const SplineContainer& c) { return c.knotLinks().groups(); },
            [](SplineContainer& c, const LinkGroups& groups) {
                c.links_.Clear();
                for (const auto& group : groups)
                    for (size_t i = 1; i < group.size(); ++i)
                        c.links_.Link(group[0], group[i]);
            });

    // Links are checked against the splines by whichever of the two fields is read last. Links
    // given without any splines cannot be checked; queries skip such stale links.
    r.PatchField<SplineContainer>("knotLinks", [](FieldInfo& f) {
        f.read = [read = f.read](void* object, const Json& value, JsonReader& reader) {
            LinkGroups groups;
            ReadValue(groups, value, reader);
            for (size_t g = 0; g < groups.size(); ++g) {
                auto scope = reader.EnterIndex(g);
                if (groups[g].size() < 2)
                    reader.Fail("a knot link group joins at least two knots");
                for (const SplineKnotIndex& k : groups[g])
                    if (k.spline < 0 || k.knot < 0)
                        reader.Fail(KnotText(k) + " is not a knot index");
            }
            read(object, value, reader);
            auto& c = *static_cast<SplineContainer*>(object);
            if (c.splineCount() > 0)
                if (std::string missing = MissingLinkedKnot(c); !missing.empty())
                    reader.Fail(missing);
        };
    });
    r.PatchField<SplineContainer>("splines", [](FieldInfo& f) {
        f.read = [read = f.read](void* object, const Json& value, JsonReader& reader) {
            read(object, value, reader);
            if (std::string missing = MissingLinkedKnot(*static_cast<const SplineContainer*>(object));
                !missing.empty())
                reader.Fail(missing);
        };
    });
}

} // namespace engine
