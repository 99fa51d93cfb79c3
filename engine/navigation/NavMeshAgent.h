#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshPathStatus.h"
#include "engine/navigation/ObstacleAvoidanceType.h"
#include "engine/navigation/OffMeshLinkData.h"

#include <memory>

namespace engine {

class TypeRegistry;

namespace detail {
struct AgentRuntime;
}

// Moves its object along the navigation mesh of its agent type. The NavigationSystem moves every
// agent once per frame, before the scripts' Update.
//
// - Paths are computed synchronously: after SetDestination, hasPath, pathStatus,
//   remainingDistance and steeringTarget are already right and pathPending is always false.
// - Steering: toward the next corner at `speed`, velocity changing by at most `acceleration`
//   per second; within `stoppingDistance` of the end the agent brakes to a stop. With
//   autoBraking it slows down before so as to stop there. isStopped freezes it where it is.
// - Avoidance: overlapping agents are pushed apart each frame. Lower avoidancePriority values
//   matter more: an agent yields fully to one with a lower value and half to an equal one; a
//   stopped agent does not move, and NoObstacleAvoidance agents are never pushed.
// - Links: reaching a link start puts the agent on the link (isOnOffMeshLink, with the link's
//   start and end). With autoTraverseOffMeshLink it crosses in a straight line at `speed`;
//   otherwise it waits until the game moves it and calls CompleteOffMeshLink.
// - An enabled agent is placed on the mesh when its position lies within its mesh's agent radius
//   sideways and half its agent height vertically; otherwise isOnNavMesh stays false until a
//   mesh appears under it, a Warp, or a move of its transform places it.
// - Moving the transform by code (updatePosition on) relocates the agent to the nearest mesh
//   point and re-plans its path instead of being overwritten.
class NavMeshAgent : public Behaviour {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    // Agent type (which mesh it walks on).
    int agentTypeID() const { return agentTypeID_; }
    void SetAgentTypeID(int id);
    // Top speed (m/s).
    float speed() const { return speed_; }
    void SetSpeed(float speed);
    // Turning speed (degrees per second) when updateRotation is on.
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond);
    // Maximum change of velocity per second.
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float acceleration);
    // Distance from the end at which the agent stops.
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance);
    // Whether it slows down before the end of its path.
    bool autoBraking() const { return autoBraking_; }
    void SetAutoBraking(bool on) { autoBraking_ = on; }
    // Avoidance radius.
    float radius() const { return radius_; }
    void SetRadius(float radius);
    // Avoidance height.
    float height() const { return height_; }
    void SetHeight(float height);
    // Height of the transform above the mesh.
    float baseOffset() const { return baseOffset_; }
    void SetBaseOffset(float offset) { baseOffset_ = offset; }
    // Avoidance priority 0..99 (lower matters more).
    int avoidancePriority() const { return avoidancePriority_; }
    void SetAvoidancePriority(int priority);
    // Avoidance quality (any level but NoObstacleAvoidance avoids the same way).
    ObstacleAvoidanceType obstacleAvoidanceType() const { return avoidanceType_; }
    void SetObstacleAvoidanceType(ObstacleAvoidanceType type) { avoidanceType_ = type; }
    // Areas it may walk (one bit per area).
    int areaMask() const { return areaMask_; }
    void SetAreaMask(int mask);
    // Whether it crosses links by itself.
    bool autoTraverseOffMeshLink() const { return autoTraverse_; }
    void SetAutoTraverseOffMeshLink(bool on) { autoTraverse_ = on; }
    // Whether the simulation writes the transform's position.
    bool updatePosition() const { return updatePosition_; }
    void SetUpdatePosition(bool on);
    // Whether the simulation turns the transform toward its movement.
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool on) { updateRotation_ = on; }

    // Enabled, active and placed on a mesh.
    bool isOnNavMesh() const;
    // Whether it is held where it stands (its path is kept).
    bool isStopped() const { return stopped_; }
    void SetIsStopped(bool stopped);
    // Always false: paths are computed at once.
    bool pathPending() const { return false; }
    // Whether it has a path (kept after arriving, until ResetPath).
    bool hasPath() const;
    // Status of the current path (complete when there is none).
    NavMeshPathStatus pathStatus() const;
    // Distance along the path to its end; 0 without a path, infinity when the path has too many
    // corners to measure.
    float remainingDistance() const;
    // The point last given to SetDestination (or the end of the path set).
    Vector3 destination() const;
    // Computes a path to `target` and follows it; false when off the mesh or nothing reachable.
    bool SetDestination(const Vector3& target);
    // Follows a computed path (re-planned to its last corner); false for an empty or invalid one.
    bool SetPath(const NavMeshPath& path);
    // Drops the path.
    void ResetPath();
    // The next corner it heads for (its position when it has no path).
    Vector3 steeringTarget() const;
    // Current velocity.
    Vector3 velocity() const;
    // Overrides the velocity (used as the start of the next frame's steering).
    void SetVelocity(const Vector3& velocity);
    // The velocity steering asks for, before acceleration and avoidance.
    Vector3 desiredVelocity() const;
    // Simulated position (with base offset), also when updatePosition is off.
    Vector3 nextPosition() const;
    // Moves the simulated position toward `position` along the mesh (not the transform).
    void SetNextPosition(const Vector3& position);
    // Places the agent at the mesh point nearest to `position` and drops its path.
    bool Warp(const Vector3& position);
    // Moves by `offset` along the mesh (walls stop it); the path is kept.
    void Move(const Vector3& offset);
    // Computes a path from the agent to `target` with its areas without following it.
    bool CalculatePath(const Vector3& target, NavMeshPath& path) const;
    // The current path (corners from the agent to the end).
    NavMeshPath path() const;
    // Whether it is on a link.
    bool isOnOffMeshLink() const;
    // The link it is on (valid only then).
    OffMeshLinkData currentOffMeshLinkData() const;
    // Ends the crossing of a link: the agent lands at its end.
    void CompleteOffMeshLink();

    void OnEnable() override;
    void OnDisable() override;

    // Frame steps driven by the NavigationSystem (navigation internals).
    void SimulateSteer(float dt);
    void SimulateMove(float dt, const Vector3& push);
    // Predicted position of this frame's step, for avoidance (navigation internals).
    Vector3 PredictedPosition() const;
    // Whether avoidance may push the agent this frame (navigation internals).
    bool CanBePushed() const;
    // Whether it takes part in avoidance at all this frame (navigation internals).
    bool InAvoidance() const;
    // The mesh changed under the agent: re-place and re-plan (navigation internals).
    void OnMeshChanged();

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    // Path length for braking from the next corners; the whole path is measured only when needed.
    float BrakingDistance(const float* verts, const unsigned char* flags, int n) const;
    bool Place(const Vector3& position);
    // Turns the transform toward horizontal direction `look` by at most `maxDegrees`.
    void TurnTowards(const Vector3& look, float maxDegrees);
    bool Replan();
    void SyncFromTransform();
    void WriteTransform();
    void Refresh() const;

    int agentTypeID_ = 0;
    float speed_ = 3.5f;
    float angularSpeed_ = 120.f;
    float acceleration_ = 8.f;
    float stoppingDistance_ = 0.f;
    bool autoBraking_ = true;
    float radius_ = 0.5f;
    float height_ = 2.f;
    float baseOffset_ = 0.f;
    int avoidancePriority_ = 50;
    ObstacleAvoidanceType avoidanceType_ = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
    int areaMask_ = -1;
    bool autoTraverse_ = true;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
    bool stopped_ = false;
    std::unique_ptr<detail::AgentRuntime> rt_;
};

} // namespace engine
