#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/KXBehaviour.h"

namespace engine {
class Animator;
class Collider;
class Collision;
class Rigidbody;
} // namespace engine

namespace Karvex {

class Character;
class CharacterStat;
class IAPlayer;
class ObstacleCollision;

// Climbing walls marked Climbable, for the player's character and for bots with a brain.
//
// Rules:
// - A climb starts from a collision stay (engine/physics/Collision.h: contact points, normals
//   toward this body) while not busy; the first contact decides.
// - While climbing the body's collider is a trigger, gravity is off and hazards are ignored. A
//   collider turned into a trigger ends its pairs without an exit callback
//   (engine/physics/PhysicsWorld.h), so nothing here waits for one.
// - The height move is a tween of the rigid body (MovePosition); a reset or a cut kills it and the
//   pending "Climbing" release, so nothing of an old climb lands on the next map.
class ClimbBehaviour : public KXBehaviour {
public:
    // Climb speed in units per second.
    static constexpr float CLIMB_SPEED = 2.5f;
    // The last part of a full climb that plays the pull-up.
    static constexpr float END_HEIGHT = 1.5f;
    // Tops this close above the head take the short climb.
    static constexpr float NEAR_TOP_DISTANCE = 1.f;
    // Widest approach from straight on, in degrees.
    static constexpr float MAX_ANGLE_TO_CLIMB = 60.f;
    // Room needed above a top.
    static constexpr float TOP_CLEARANCE = 0.75f;
    // Steering farther than this from the wall (degrees) cuts the climb.
    static constexpr float CUT_ANGLE = 160.f;

    // Short climb duration range (seconds) and the lowest top worth climbing.
    float _nearTopClimbMinDuration = 0.2f;
    float _nearTopClimbMaxDuration = 1.f;
    float _minimumClimbHeight = 0.2f;

    // Climbing now.
    bool IsClimbing() const { return _isClimbing; }
    // The character's busy answer (climbing when there is no stat).
    bool IsBusy() const;
    // Height of the top being climbed.
    float topHeight() const { return _positionY; }
    // A quarter unit into the wall.
    engine::Vector3 moveOffset() const { return _moveOffset; }
    // Ends any climb at once: gravity on, collider solid, "Climbing" off.
    void Reset();

    void Awake() override;
    void Update() override;
    void OnCollisionStay(const engine::Collision& collision) override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void TryClimb(const engine::Collision& collision);
    void BeginClimbing();
    void FaceWall(const engine::Vector3& normal);
    void MoveUp(float duration);
    void StopClimbing();
    void CutClimb();
    void SetClimbingFlag(bool on);
    void SetObstacleClimbing(bool on);
    void RelaunchBot();
    engine::Animator* Animator() const;

    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<CharacterStat> _characterStat;
    engine::Ref<IAPlayer> _ai;
    engine::Ref<Character> _character;
    engine::Ref<ObstacleCollision> _obstacle;
    bool _isClimbing = false;
    float _positionY = 0.f;
    engine::Vector3 _moveOffset;
    bool _isTopClimbable = false;
    int _climbGeneration = 0;
};

} // namespace Karvex
