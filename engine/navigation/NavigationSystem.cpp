/*
 * Owns one navigation world per agent type and keeps it in step with the registered surfaces,
 * links and obstacles, then moves the agents over it. Changes are merely marked when they arrive;
 * Flush turns the marks into rebuilds, either before a query through World or at the start of the
 * agent update. A surface change rebuilds the world of its type, while link and obstacle changes
 * go through a lighter pass over all worlds. Agents whose world changed are notified after that.
 * Each update then steers all agents, resolves overlaps and moves them.
 */
#include "engine/navigation/NavigationSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshLink.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Also drops references whose object is gone, so the list cleans itself with each removal.
template <class T> void Erase(std::vector<Ref<T>>& list, const T& item) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return r.Get() == &item || !r; }),
        list.end());
}

template <class T> void ErasePair(std::vector<std::pair<Ref<T>, uint32_t>>& list, const T& item) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const auto& e) { return e.first.Get() == &item || !e.first; }),
               list.end());
}

// The agent type is left out because callers compare settings within one type. Cell sizes are
// compared instead of voxel sizes, so a voxel size of 0 equals an explicit one that works out to
// the same cell.
bool SameSettings(const NavMeshBuildSettings& a, const NavMeshBuildSettings& b) {
    return a.agentRadius == b.agentRadius && a.agentHeight == b.agentHeight && a.agentSlope == b.agentSlope &&
           a.agentClimb == b.agentClimb && a.CellSize() == b.CellSize() && a.tileSize == b.tileSize &&
           a.minRegionArea == b.minRegionArea;
}

} // namespace

NavigationSystem::NavigationSystem() {
    areaNames_[0] = "Walkable";
    areaNames_[1] = "Not Walkable";
    areaNames_[2] = "Jump";
    areaCosts_.fill(1.f);
    areaCosts_[2] = 2.f;
}

NavigationSystem::~NavigationSystem() = default;

// Creates and registers the system when the engine has none. Code that runs during teardown should
// use Existing, which does not create one.
NavigationSystem* NavigationSystem::Current() {
    Engine* engine = Engine::Current();
    if (!engine)
        return nullptr;
    if (auto* nav = engine->GetSystem<NavigationSystem>())
        return nav;
    return engine->AddSystem(std::make_unique<NavigationSystem>());
}

NavigationSystem* NavigationSystem::Existing() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<NavigationSystem>() : nullptr;
}

void NavigationSystem::PreUpdate() {
    UpdateAgents(Time::DeltaTime());
}

void NavigationSystem::Shutdown() {
    // Turns Flush into a no-op, so components that unregister later can still mark changes without
    // starting a rebuild.
    shutDown_ = true;
}

int NavigationSystem::GetAreaFromName(std::string_view name) const {
    // Unnamed areas are skipped, so an empty name gives -1 instead of the first free slot. If two
    // areas share a name, the lower index wins.
    for (int i = 0; i < detail::kAreaCount; ++i)
        if (!areaNames_[static_cast<size_t>(i)].empty() && areaNames_[static_cast<size_t>(i)] == name)
            return i;
    return -1;
}

void NavigationSystem::SetAreaName(int area, std::string name) {
    if (area < 0 || area >= detail::kAreaCount) {
        Log::Error("Navigation area " + std::to_string(area) + " is outside 0.." +
                   std::to_string(detail::kAreaCount - 1));
        return;
    }
    areaNames_[static_cast<size_t>(area)] = std::move(name);
}

float NavigationSystem::GetAreaCost(int area) const {
    return area >= 0 && area < detail::kAreaCount ? areaCosts_[static_cast<size_t>(area)] : 1.f;
}

void NavigationSystem::SetAreaCost(int area, float cost) {
    // Detour's A* needs costs of at least 1 to stay admissible.
    if (area < 0 || area >= detail::kAreaCount || !std::isfinite(cost) || cost < 1.f) {
        Log::Error("Navigation area cost refused: area " + std::to_string(area) + ", cost " +
                   std::to_string(cost) + " (areas 0.." + std::to_string(detail::kAreaCount - 1) +
                   ", costs of at least 1)");
        return;
    }
    areaCosts_[static_cast<size_t>(area)] = cost;
    // Filter passes this number along with the costs, so a filter cached under older costs can be
    // recognised as stale.
    ++areaCostsVersion_;
}

detail::NavWorld* NavigationSystem::World(int agentTypeID) {
    // Applies pending changes first, so a caller sees the mesh as of now. The returned pointer
    // must not be kept across a later flush, as a change of settings replaces the world object.
    Flush();
    auto it = worlds_.find(agentTypeID);
    return it != worlds_.end() && it->second->hasTiles() ? it->second.get() : nullptr;
}

const dtQueryFilter& NavigationSystem::Filter(const detail::NavWorld& world, int areaMask) const {
    return world.CachedFilter(areaMask, areaCosts_, areaCostsVersion_);
}

void NavigationSystem::AddSurface(NavMeshSurface& surface) {
    surfaces_.emplace_back(&surface);
    if (surface.hasData())
        SurfaceChanged(surface.agentTypeID());
}

// The surface leaves the list before its type is marked, so the coming rebuild no longer includes
// it. A surface without data contributed nothing and needs no rebuild.
void NavigationSystem::RemoveSurface(NavMeshSurface& surface) {
    Erase(surfaces_, surface);
    if (surface.hasData())
        SurfaceChanged(surface.agentTypeID());
}

// Records the type once, however often it is reported, so several surface changes before a flush
// cost one rebuild.
void NavigationSystem::SurfaceChanged(int agentTypeID) {
    if (std::find(dirtySurfaceTypes_.begin(), dirtySurfaceTypes_.end(), agentTypeID) ==
        dirtySurfaceTypes_.end())
        dirtySurfaceTypes_.push_back(agentTypeID);
}

void NavigationSystem::AddLink(NavMeshLink& link) {
    // The transform version is stored as the baseline that CheckMovedTransforms compares against.
    links_.emplace_back(&link, link.transform().version());
    dynamicDirty_ = true;
}

void NavigationSystem::RemoveLink(NavMeshLink& link) {
    ErasePair(links_, link);
    dynamicDirty_ = true;
}

void NavigationSystem::AddObstacle(NavMeshObstacle& obstacle) {
    obstacles_.emplace_back(&obstacle, obstacle.transform().version());
    dynamicDirty_ = true;
}

void NavigationSystem::RemoveObstacle(NavMeshObstacle& obstacle) {
    ErasePair(obstacles_, obstacle);
    dynamicDirty_ = true;
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    // Prevents a second entry, which would make the agent steer and move twice in one update.
    if (std::none_of(agents_.begin(), agents_.end(),
                     [&](const Ref<NavMeshAgent>& r) { return r.Get() == &agent; }))
        agents_.emplace_back(&agent);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    Erase(agents_, agent);
}

// Finds moved links and obstacles by polling their transform versions, since a move does not
// report itself here.
void NavigationSystem::CheckMovedTransforms() {
    for (auto& [link, version] : links_)
        if (link && link->transform().version() != version) {
            version = link->transform().version();
            dynamicDirty_ = true;
        }
    for (auto& [obstacle, version] : obstacles_)
        if (obstacle && obstacle->transform().version() != version) {
            version = obstacle->transform().version();
            // An obstacle that does not carve leaves the mesh alone, so its move needs no rebuild;
            // UpdateAgents reads its position each step. The version is still updated, so that the
            // same move is not noticed again.
            if (obstacle->carving())
                dynamicDirty_ = true;
        }
}

// Merges the snapshots of all surfaces of one agent type into a single geometry and builds its
// world from that. Surfaces are taken in the order they were registered, and the first one with
// data decides the settings.
void NavigationSystem::RebuildWorld(int agentTypeID) {
    detail::NavGeometry geometry;
    const NavMeshBuildSettings* settings = nullptr;
    for (const auto& ref : surfaces_) {
        const NavMeshSurface* s = ref.Get();
        if (!s || !s->data() || s->agentTypeID() != agentTypeID)
            continue;
        if (!settings) {
            settings = &s->buildSettings();
        } else if (!SameSettings(*settings, s->buildSettings())) {
            Log::Warning("NavMeshSurface '" + s->name() +
                             "' has other build settings than the first surface of agent type " +
                             std::to_string(agentTypeID) + "; the first surface's settings are used",
                         s);
        }
        geometry.Append(*s->data());
    }
    auto it = worlds_.find(agentTypeID);
    // No surface with data is left, so an existing world is built from empty input instead of
    // being erased. World returns null for it while it has no tiles.
    if (!settings) {
        if (it != worlds_.end())
            it->second->Build({}, {}, {});
        return;
    }
    // A world gets its settings when it is constructed, so different settings need a new object;
    // otherwise the existing one is reused.
    if (it == worlds_.end() || !SameSettings(it->second->settings(), *settings)) {
        auto world = std::make_unique<detail::NavWorld>(*settings, bake_);
        if (it != worlds_.end())
            it->second = std::move(world);
        else
            it = worlds_.emplace(agentTypeID, std::move(world)).first;
    }
    // The links and carves go into the same build; the dynamic pass of Flush then finds them current.
    std::vector<detail::OffMeshConnection> links;
    std::vector<detail::CarveShape> carves;
    DynamicShapes(agentTypeID, *it->second, links, carves);
    if (!it->second->BuildWithDynamic(std::move(geometry), std::move(links), std::move(carves)))
        Log::Warning("Navigation mesh of agent type " + std::to_string(agentTypeID) +
                     " has no walkable area");
    dynamicDirty_ = true;
}

// Links apply to their own agent type, while a carving obstacle cuts the mesh of every type. The
// footprint depends on the world's step height, so it is made anew for each world.
void NavigationSystem::DynamicShapes(int agentTypeID, detail::NavWorld& world,
                                     std::vector<detail::OffMeshConnection>& links,
                                     std::vector<detail::CarveShape>& carves) const {
    for (const auto& [ref, version] : links_)
        if (const NavMeshLink* link = ref.Get(); link && link->agentTypeID() == agentTypeID)
            link->AppendConnections(world, links);
    for (const auto& [ref, version] : obstacles_)
        if (const NavMeshObstacle* o = ref.Get(); o && o->carving())
            carves.push_back(o->CarveFootprint(world.settings().agentClimb));
}

void NavigationSystem::Flush() {
    // Building can lead back here through World, for instance from a link that queries the mesh.
    // The flag makes such a nested call return instead of starting a second rebuild.
    if (flushing_ || shutDown_)
        return;
    CheckMovedTransforms();
    if (dirtySurfaceTypes_.empty() && !dynamicDirty_)
        return;
    flushing_ = true;
    std::vector<int> types;
    // Taking the list by swap leaves an empty one behind, so a type marked during the rebuilds is
    // kept for the next flush.
    types.swap(dirtySurfaceTypes_);
    // Sorted so that the build order does not depend on the order in which changes arrived.
    std::sort(types.begin(), types.end());
    for (int type : types)
        RebuildWorld(type);

    if (dynamicDirty_) {
        // Cleared before the pass, so a change marked while it runs is not lost.
        dynamicDirty_ = false;
        for (auto& [type, world] : worlds_) {
            std::vector<detail::OffMeshConnection> links;
            std::vector<detail::CarveShape> carves;
            DynamicShapes(type, *world, links, carves);
            world->UpdateDynamic(std::move(links), std::move(carves));
        }
    }
    // Must be cleared before the agents are told, because their callbacks may query the mesh and
    // need a working flush.
    flushing_ = false;
    NotifyAgents();
}

void NavigationSystem::NotifyAgents() {
    std::vector<int> changed;
    for (const auto& [type, world] : worlds_) {
        uint64_t& seen = notifiedGenerations_[type];
        // A type seen for the first time starts at 0, so its world is reported once its generation
        // differs from 0.
        if (seen != world->generation()) {
            // Stored before any callback runs, so a nested flush does not announce the same
            // generation twice.
            seen = world->generation();
            changed.push_back(type);
        }
    }
    if (changed.empty())
        return;
    // Iterates over a copy because a callback may add or remove agents, which would invalidate
    // iterators into agents_.
    const std::vector<Ref<NavMeshAgent>> agents = agents_;
    for (const auto& ref : agents)
        if (NavMeshAgent* a = ref.Get();
            a && std::find(changed.begin(), changed.end(), a->agentTypeID()) != changed.end())
            a->OnMeshChanged();
}

// Runs one step in phases over all agents: steer, collect pushes, then move. No agent moves before
// all have steered, so the pushes come from one common set of predicted positions and not from a
// mix of old and new ones.
void NavigationSystem::UpdateAgents(float dt) {
    Flush();
    agents_.erase(
        std::remove_if(agents_.begin(), agents_.end(), [](const Ref<NavMeshAgent>& r) { return !r; }),
        agents_.end());
    const std::vector<Ref<NavMeshAgent>> agents = agents_;
    std::vector<NavMeshAgent*> live;
    for (const auto& ref : agents)
        if (NavMeshAgent* a = ref.Get(); a && a->isActiveAndEnabled())
            live.push_back(a);
    // With time stopped the mesh is still flushed and dead references are dropped, but no agent
    // steers or moves.
    if (dt <= 0.f)
        return;
    for (NavMeshAgent* a : live)
        a->SimulateSteer(dt);

    // Separation: pairs that would overlap after this step are pushed apart.
    std::vector<detail::SeparationAgent> discs(live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        const NavMeshAgent& a = *live[i];
        discs[i] = {.position = a.PredictedPosition(),
                    .radius = a.radius(),
                    .height = a.height(),
                    .agentTypeID = a.agentTypeID(),
                    .priority = a.avoidancePriority(),
                    .avoids = a.InAvoidance(),
                    .pushable = a.CanBePushed()};
    }
    std::vector<Vector3> push(live.size(), Vector3::Zero());
    separation_.Compute(discs, push);
    for (size_t i = 0; i < live.size(); ++i) {
        NavMeshAgent& a = *live[i];
        const Vector3 pa = discs[i].position;
        // Non-carving obstacles are kept out of like immovable agents.
        if (!a.CanBePushed())
            continue;
        // Adds to the push from other agents. Carving obstacles are skipped because they are
        // already cut out of the mesh.
        for (const auto& [ref, version] : obstacles_) {
            const NavMeshObstacle* o = ref.Get();
            if (!o || o->carving() || !o->isActiveAndEnabled())
                continue;
            Vector3 c;
            float r = 0.f;
            o->AvoidanceCircle(c, r);
            // Height is ignored, so the test is between two circles on the ground plane.
            Vector3 d{pa.x - c.x, 0.f, pa.z - c.z};
            const float dist = d.Magnitude();
            // With an agent radius of 0.5, an obstacle radius of 1 and a distance of 1.2 the
            // overlap is 0.3, and the agent is pushed 0.3 straight away from the centre.
            const float overlap = a.radius() + r - dist;
            // With the centres nearly on top of each other there is no usable direction, and
            // dividing by the distance would blow up, so no push is added.
            if (overlap > 0.f && dist > 1e-4f)
                push[i] = push[i] + d / dist * overlap;
        }
    }
    for (size_t i = 0; i < live.size(); ++i)
        live[i]->SimulateMove(dt, push[i]);
}

} // namespace engine
