#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/Game.h"
#include "game/Unit.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class Collider;
class GameObject;
class NavMeshAgent;
class Renderer;
class Rigidbody;
class Transform;
} // namespace engine

namespace Karvex {

class ClimbBehaviour;
class IAPlayer;
class Police;
struct SoundConfigSO;

// The physical body of police and crowd bots, steered by its IAPlayer through a navigation agent.
//
// Rules:
// - The body acts in the physics step only while Playing, alive, not climbing and `canMove`:
//   floor probe, slope check, slide, boost decay, in that order.
// - On slopes (0.5 to 50 degrees) the body is kinematic without gravity so the agent alone moves
//   it; on flat ground and in the air it is dynamic with gravity. During a tournament police chase
//   the brain owns ground and slope handling and the body stays kinematic.
// - Leaving a ledge hops once (a continuous force over the next step, not an impulse), at most once
//   per 0.15 s; finding the floor again relaunches the brain.
// - The video-mode colour darkens per mesh on a local copy; the editor value and alpha stay.
class Bot : public Unit {
public:
    static constexpr float JUMP_FORCE = 300.f;
    static constexpr float FORWARD_FORCE = 275.f;
    static constexpr float CHECK_FLOOR_DISTANCE = 0.45f;
    static constexpr float MAX_FALL_SPEED = 70.f;
    static constexpr int NB_JUMP_ANIM = 3;
    static constexpr float BOOST_SLOW = 0.01f;
    static constexpr float SLIDE_MIN_SPEED_RATIO = 0.5f;
    static constexpr float SLIDE_BLEND_SMOOTH_TIME = 0.12f;
    static constexpr float SLIDE_DOWNHILL_ANGLE_THRESHOLD = 0.f;
    // Base speed of bots; the brain multiplies it.
    static constexpr float SPEED = 3.f;
    // Grey of every mesh but the first.
    static constexpr float SECONDARY_GREY = 0.6f;

    // Ground layers of the floor probe ("Ground" is added on waking).
    int32_t _whatIsGround = 0;
    // An armed police bot: stands idle.
    bool hasGun = false;
    // Body colour in the game's video mode (darkened per mesh).
    engine::Color videoColor = engine::Color::White();
    // The body colour chosen for this bot; the off-screen arrows tint with it.
    engine::Color color = engine::Color::White();
    // The first is painted with the body colour, the others grey.
    std::vector<engine::Ref<engine::Renderer>> meshes;
    // Floor probe origin and spawn point of jump effects.
    engine::Ref<engine::Transform> checkFall;
    // Whether the body handles ground, slope and slide.
    bool canMove = true;
    // Set to 0 on reset.
    float speed = 0.f;
    // The death sound (`hit`).
    std::shared_ptr<SoundConfigSO> soundConfig;
    // The avatar object, shown on waking.
    engine::Ref<engine::GameObject> avatarBase;

    // Dies: effect, sound, tournament report; the collider and animator go off.
    void Die() override;
    // Hands the body to the ragdoll, knocked back from `target`.
    void EnableRagdoll(engine::Transform* target);
    // Switches "Moving".
    void RunAnimation(bool mode) override;
    // Fires "Win".
    void WinAnimation();
    // The swing of the police avatar.
    void Attack();
    // "JumpAnim" = overrideIndex (random 0 or 1 with -1), then fires "Jump".
    void JumpAnimation(int overrideIndex);
    // Whether the body lies in the game camera's view widened by `ratio` on each side.
    bool IsVisibleOnScreen(float ratio) const;
    // Whether the body is climbing.
    bool IsBusy() const;
    // Reacts to the game's state (subscribed on waking).
    void Launch(Game::States state);
    // Disables the agent and the brain.
    void Stop();
    // Back to a new round's body: alive, collider and animator on, kinematic when it can move.
    void Reset();
    // Paints the meshes (palette colour, or the darkening video colour in video mode).
    void SetColor();
    // Sets "Sliding" and damps "SlideBlend" (only with the slide parameters).
    void SetSlideAnimation(bool shouldSlide);
    // Largest of the agent's speeds, the body's speed and the distance moved per step.
    float GetEffectiveMovementSpeed();
    // Facing down the slope under the body.
    bool IsMovingDownhill() const;

    bool isFalling() const { return _isFalling; }
    bool isOnSlope() const { return _isOnSlope; }
    bool canJump() const { return _canJump; }
    float boost() const { return _boost; }
    void SetBoost(float boost) { _boost = boost; }
    engine::Animator* animator() const;
    IAPlayer* brain() const;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnDestroyNotQuitting() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void ActivateBot();
    void CheckGround();
    void CheckSlope();
    void UpdateSlideAnimation();
    void Jump();
    void SpawnEffect(const char* name, const engine::Vector3& at, float xDegrees) const;
    void PlayDeathSound();
    bool InTournamentPoliceChase() const;

    bool _canJump = false;
    bool _isFalling = false;
    bool _isOnSlope = false;
    engine::Vector3 _slopeNormal;
    float _boost = 0.f;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<Police> _cop;
    engine::Ref<ClimbBehaviour> _climbBehaviour;
    engine::Ref<IAPlayer> _ai;
    engine::Ref<engine::NavMeshAgent> _agent;
    engine::Ref<engine::Collider> _collider;
    bool _hasSlideAnimation = false;
    engine::Vector3 _previousPosition;
    engine::Ref<Game> _subscribedTo;
    engine::HandlerId _launchHandler = 0;
};

} // namespace Karvex
