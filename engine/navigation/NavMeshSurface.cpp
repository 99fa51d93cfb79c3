/*
 * Gathers the geometry of solid colliders and navigation source components into a snapshot that
 * the navigation system later builds tiles from. BuildNavMesh walks the chosen objects, filters
 * them by layer, agent, obstacle and modifier, and swaps the result into data_. No mesh is built
 * here: the navigation system is told that the agent type changed and does the work at its next
 * flush. registered_ records whether the system knows this surface, so data built while it is
 * unregistered waits until OnEnable announces it. The setters keep the build settings within
 * usable ranges.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshModifier.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSourceBox.h"
#include "engine/navigation/NavMeshSourceMesh.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/detail/FieldChecks.h"
#include "engine/navigation/detail/NavGeometry.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

// Callers pass the current setting as the fallback, so a refused value leaves the setting as it
// was. NaN and infinity are refused along with zero and negatives.
float Positive(float value, float fallback, const char* what, const Object* context) {
    if (std::isfinite(value) && value > 0.f)
        return value;
    Log::Error(std::string("NavMeshSurface: ") + what + " must be positive, got " + std::to_string(value) +
                   "; keeping " + std::to_string(fallback),
               context);
    return fallback;
}

} // namespace

NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::SetAgentRadius(float radius) {
    settings_.agentRadius = Positive(radius, settings_.agentRadius, "agent radius", this);
}
void NavMeshSurface::SetAgentHeight(float height) {
    settings_.agentHeight = Positive(height, settings_.agentHeight, "agent height", this);
}
void NavMeshSurface::SetMaxSlope(float degrees) {
    // The clamp runs after the check for a positive value, so 120 is stored as 89, while -5 keeps
    // the old slope and logs an error.
    settings_.agentSlope = std::clamp(Positive(degrees, settings_.agentSlope, "max slope", this), 0.f, 89.f);
}
void NavMeshSurface::SetStepHeight(float height) {
    // Zero is a valid step height, which is why Positive is not used. A negative or non-finite
    // value keeps the old height without a message.
    settings_.agentClimb = height >= 0.f && std::isfinite(height) ? height : settings_.agentClimb;
}
void NavMeshSurface::SetVoxelSize(float size) {
    // Zero bypasses Positive because it is a setting of its own: the cell size is then derived
    // from the agent radius.
    settings_.voxelSize = size == 0.f ? 0.f : Positive(size, settings_.voxelSize, "voxel size", this);
}
void NavMeshSurface::SetTileSize(int cells) {
    if (cells < 16 || cells > 1024) {
        Log::Error("NavMeshSurface: tile size must be 16..1024 voxels, got " + std::to_string(cells), this);
        return;
    }
    settings_.tileSize = cells;
}
void NavMeshSurface::SetMinRegionArea(float area) {
    // The order of the arguments matters for NaN: std::max returns its first argument when the
    // comparison is false, so NaN becomes 0.
    settings_.minRegionArea = std::max(0.f, area);
}

void NavMeshSurface::BuildNavMesh() {
    // Filled as a separate object, so data_ keeps the previous snapshot until the new one is
    // complete.
    auto geometry = std::make_shared<detail::NavGeometry>();
    const int32_t layers = layerMask_;
    const int fallbackArea = std::clamp(defaultArea_, 0, detail::kAreaCount - 1);
    // Decides whether an object's geometry is read, and with which area.
    auto accept = [&](const Component& c, int ownArea, int& area) {
        const GameObject& go = c.gameObject();
        // Each layer is one bit of the mask: an object on layer 3 is read when bit value 8 is set.
        if (!(layers & (1 << go.layer())))
            return false;
        if (ignoreAgents_ && c.GetComponentInParent<NavMeshAgent>(true))
            return false;
        if (ignoreObstacles_ && c.GetComponentInParent<NavMeshObstacle>(true))
            return false;
        // A negative own area means the component has no choice of its own and takes the surface
        // default. Both paths end in a valid area index.
        area = ownArea >= 0 ? std::min(ownArea, detail::kAreaCount - 1) : fallbackArea;
        // Looked at last, so a modifier's area wins over both the component's own area and the
        // surface default. A single modifier is consulted; if that one is disabled, none applies.
        if (const NavMeshModifier* m = c.GetComponentInParent<NavMeshModifier>(); m && m->enabled()) {
            if (m->ignoreFromBuild())
                return false;
            if (m->overrideArea())
                area = std::clamp(m->area(), 0, detail::kAreaCount - 1);
        }
        return true;
    };
    auto visit = [&](const GameObject& root) {
        // Colliders carry no area of their own, hence the -1. Triggers are left out because they
        // do not block anything.
        for (const Collider* c : root.GetComponentsInChildren<Collider>()) {
            int area = 0;
            if (c->enabled() && !c->isTrigger() && accept(*c, -1, area))
                geometry->AddCollider(c->geometry(), area);
        }
        for (const NavMeshSourceBox* b : root.GetComponentsInChildren<NavMeshSourceBox>()) {
            int area = 0;
            if (!b->enabled() || !accept(*b, b->area(), area))
                continue;
            const Transform& t = b->transform();
            const Vector3 s = t.lossyScale();
            // A mirrored object has a negative scale, and half extents must not be negative. Size
            // 2 with scale -3 gives -3 here, which fabs turns into 3 below.
            const Vector3 half = Vector3::Scale(b->size(), s) * 0.5f;
            geometry->AddBox(t.TransformPoint(b->center()), t.rotation(),
                             {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)}, area);
        }
        for (const NavMeshSourceMesh* m : root.GetComponentsInChildren<NavMeshSourceMesh>()) {
            int area = 0;
            if (!m->enabled() || !accept(*m, m->area(), area))
                continue;
            const Transform& t = m->transform();
            const Vector3 s = t.lossyScale();
            // True when an odd number of axes is negative, since each negative axis reverses the
            // winding once. Scale (-1, 1, 1) is mirrored; (-1, -1, 1) is not, because the two
            // reversals cancel.
            const bool mirrored = ((s.x < 0.f) != (s.y < 0.f)) != (s.z < 0.f);
            const auto& v = m->vertices();
            const auto& idx = m->indices();
            // The bound i + 2 leaves out an incomplete last triangle and copes with an empty list.
            // Indices are used as they are, so they must lie within the vertex list, a rule
            // SetTriangles enforces.
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                const Vector3 a = t.TransformPoint(v[static_cast<size_t>(idx[i])]);
                const Vector3 b = t.TransformPoint(v[static_cast<size_t>(idx[i + 1])]);
                const Vector3 c = t.TransformPoint(v[static_cast<size_t>(idx[i + 2])]);
                // Swapping two corners undoes the reversal, so walkable faces still point up after
                // the transform.
                if (mirrored)
                    geometry->AddTriangle(a, c, b, area);
                else
                    geometry->AddTriangle(a, b, c, area);
            }
        }
    };
    // An object outside a scene has no roots to walk, so it falls back to its own hierarchy even
    // when set to All.
    if (collect_ == CollectObjects::Children || gameObject().scene() == nullptr) {
        visit(gameObject());
    } else {
        for (const GameObject* root : gameObject().scene()->GetRootGameObjects())
            visit(*root);
    }

    // An empty result also discards the previous snapshot, so the mesh does not keep floors that
    // are gone.
    if (geometry->triangleCount() == 0) {
        Log::Warning("NavMeshSurface '" + name() + "': no geometry to build from; the surface has no data",
                     this);
        RemoveData();
        return;
    }
    data_ = std::move(geometry);
    // Marks the agent type as changed once data_ holds the new snapshot. An unregistered surface
    // skips this, and AddSurface marks the type later because hasData is then true.
    if (registered_)
        if (NavigationSystem* nav = NavigationSystem::Current())
            nav->SurfaceChanged(settings_.agentTypeID);
}

// Returns early without data, so repeated calls do not trigger a rebuild.
void NavMeshSurface::RemoveData() {
    if (!data_)
        return;
    data_.reset();
    if (registered_)
        if (NavigationSystem* nav = NavigationSystem::Current())
            nav->SurfaceChanged(settings_.agentTypeID);
}

void NavMeshSurface::OnEnable() {
    // Current creates the system on first use. Without an engine it returns null, registered_
    // stays false and OnDisable has nothing to undo.
    if (NavigationSystem* nav = NavigationSystem::Current()) {
        nav->AddSurface(*this);
        registered_ = true;
    }
}

void NavMeshSurface::OnDisable() {
    if (!registered_)
        return;
    registered_ = false;
    // Existing is used instead of Current so that disabling an object during teardown does not
    // create a new system.
    if (NavigationSystem* nav = NavigationSystem::Existing())
        nav->RemoveSurface(*this);
}

void NavMeshSurface::Register(TypeRegistry& r) {
    using S = NavMeshSurface;
    // Each check belongs to the property before it and returns an empty string to accept a value
    // or a message to refuse it. The limits follow those of the setters.
    r.Component<S>("NavMeshSurface")
        .Property("agentTypeID", &S::agentTypeID, &S::SetAgentTypeID)
        .Property("agentRadius", &S::agentRadius, &S::SetAgentRadius)
        .Check(detail::Positive)
        .Property("agentHeight", &S::agentHeight, &S::SetAgentHeight)
        .Check(detail::Positive)
        .Property("maxSlope", &S::maxSlope, &S::SetMaxSlope)
        .Check([](float degrees) {
            // Slightly wider than what the setter stores: 89.5 passes here and is then clamped to
            // 89.
            return degrees > 0.f && degrees < 90.f
                       ? std::string()
                       : "must be above 0 and below 90 degrees, got " + std::to_string(degrees);
        })
        .Property("stepHeight", &S::stepHeight, &S::SetStepHeight)
        .Check(detail::NotNegative)
        .Property("voxelSize", &S::voxelSize, &S::SetVoxelSize)
        .Check(detail::NotNegative)
        .Property("tileSize", &S::tileSize, &S::SetTileSize)
        .Check([](int cells) {
            return cells >= 16 && cells <= 1024 ? std::string()
                                                : "must be 16..1024 voxels, got " + std::to_string(cells);
        })
        .Property("minRegionArea", &S::minRegionArea, &S::SetMinRegionArea)
        .Check(detail::NotNegative)
        .Property("defaultArea", &S::defaultArea, &S::SetDefaultArea)
        .Check(detail::AreaIndex)
        .Property("layerMask", &S::layerMask, &S::SetLayerMask)
        .Property("collectObjects", &S::collectObjects, &S::SetCollectObjects)
        .Property("ignoreNavMeshAgent", &S::ignoreNavMeshAgent, &S::SetIgnoreNavMeshAgent)
        .Property("ignoreNavMeshObstacle", &S::ignoreNavMeshObstacle, &S::SetIgnoreNavMeshObstacle);
}

} // namespace engine
