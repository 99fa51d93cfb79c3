#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/navigation/detail/AgentSeparation.h"
#include "engine/navigation/detail/NavWorld.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class NavMeshSurface;
class NavMeshLink;
class NavMeshObstacle;
class NavMeshAgent;

// The engine system behind navigation: one Detour mesh per agent type, merged from every enabled
// surface of that type that has data, plus the links and carving obstacles of that type.
//
// Changes (a surface built or removed, a link or obstacle added, moved, changed or removed) are
// applied lazily but synchronously: every query and every agent operation flushes them first, so
// a path asked for right after a change already sees it. Agents move in PreUpdate (before the
// scripts' Update), each by its own steering, then a separation pass pushes overlapping agents
// apart in registration order, so runs are deterministic.
//
// Avoidance is that separation pass, not DetourCrowd (linked but unused): there is no
// velocity-obstacle avoidance, so racers may bunch at narrow spots, and a racer pushed by a crowd
// can lose a little ground before it passes. bench/RacerRoundBench.cpp measures it with the game's
// racers on the first generated map (branch and climbable boxes): in a debug build 20 racers cost
// 1.2 ms a frame and 300 cost 48 ms, with 25 of the 300 crossing the middle of the track per
// simulated second (250 in 10 s); release numbers come from the release preset. DetourCrowd was
// not benchmarked against it: moving to it means a seeded, fixed-order update behind NavMeshAgent.
class NavigationSystem final : public EngineSystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;

    // The navigation system of the current engine, added to it on first use; nullptr without an
    // engine. Apps add it at start-up (Engine::AddSystem) so it is never first created inside
    // the frame loop.
    static NavigationSystem* Current();
    // The current engine's navigation system if it has one (never adds it).
    static NavigationSystem* Existing();

    void PreUpdate() override;
    void Shutdown() override;

    // Tiles built ahead of time, taken instead of building them where their input is the same
    // (meshes made after this call).
    void SetTileBake(std::shared_ptr<NavTileBake> bake) { bake_ = std::move(bake); }
    const std::shared_ptr<NavTileBake>& tileBake() const { return bake_; }

    // Applies pending builds and tile changes now.
    void Flush();
    // Moves every agent by `dt` seconds (PreUpdate does it with the frame's delta time).
    void UpdateAgents(float dt);

    // Area index of a name ("Walkable" 0, "Not Walkable" 1, "Jump" 2), or -1.
    int GetAreaFromName(std::string_view name) const;
    // Names an area (3..15 are free for the game).
    void SetAreaName(int area, std::string name);
    // Travel cost multiplier of an area (default 1).
    float GetAreaCost(int area) const;
    void SetAreaCost(int area, float cost);

    // The mesh of an agent type after a flush, or nullptr when none has tiles (engine modules).
    detail::NavWorld* World(int agentTypeID);
    // A query filter for `world` over `areaMask` with the current costs (engine modules); built
    // once per mesh and mask, valid until an area cost changes.
    const dtQueryFilter& Filter(const detail::NavWorld& world, int areaMask) const;

    // Registration, called by the components themselves.
    void AddSurface(NavMeshSurface& surface);
    void RemoveSurface(NavMeshSurface& surface);
    void SurfaceChanged(int agentTypeID);
    void AddLink(NavMeshLink& link);
    void RemoveLink(NavMeshLink& link);
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);
    void DynamicChanged() { dynamicDirty_ = true; }
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

private:
    void RebuildWorld(int agentTypeID);
    // The links and carving shapes `world` of `agentTypeID` is to hold now.
    void DynamicShapes(int agentTypeID, detail::NavWorld& world,
                       std::vector<detail::OffMeshConnection>& links,
                       std::vector<detail::CarveShape>& carves) const;
    void CheckMovedTransforms();
    void NotifyAgents();

    std::map<int, std::unique_ptr<detail::NavWorld>> worlds_;
    std::map<int, uint64_t> notifiedGenerations_;
    std::vector<int> dirtySurfaceTypes_;
    bool dynamicDirty_ = false;
    bool flushing_ = false;
    bool shutDown_ = false;
    std::vector<Ref<NavMeshSurface>> surfaces_;
    std::vector<std::pair<Ref<NavMeshLink>, uint32_t>> links_;         // with the transform version seen
    std::vector<std::pair<Ref<NavMeshObstacle>, uint32_t>> obstacles_; // with the transform version seen
    std::vector<Ref<NavMeshAgent>> agents_;
    std::array<std::string, detail::kAreaCount> areaNames_;
    std::array<float, detail::kAreaCount> areaCosts_;
    uint64_t areaCostsVersion_ = 1; // bumped on each cost change, so cached filters are rebuilt
    detail::AgentSeparation separation_;
    std::shared_ptr<NavTileBake> bake_;
};

} // namespace engine
