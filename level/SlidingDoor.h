#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "game/Game.h"
#include "game/KXBehaviour.h"

namespace engine {
class NavMeshObstacle;
class Transform;
} // namespace engine

namespace Karvex {

// A door that slides open and shut in an endless loop, from `_startDelay` after the run starts.
//
// Rules:
// - The door moves through its rigid body when it has one (TweenMove(Rigidbody&) goes through
//   MovePosition, so it pushes runners), else through its transform.
// - The navigation obstacle is switched off while the door stands open and never moved: a
//   carving obstacle rebuilds the tiles under it on every enable, disable or move.
// - Destruction kills the loop.
class SlidingDoor : public KXBehaviour {
public:
    // What slides.
    engine::Ref<engine::Transform> _slidingObject;
    // The slide, in world units.
    engine::Vector3 _slideOffset;
    // Ease of each slide (time and value 0..1).
    engine::AnimationCurve _slideEasing;
    // Blocks navigation while the door is shut.
    engine::Ref<engine::NavMeshObstacle> _navObstacle;
    // Seconds of one slide, of the open and shut waits, and before the first slide.
    float _slidingDuration = 1.f;
    float _waitOpenedDuration = 1.f;
    float _waitClosedDuration = 1.f;
    float _startDelay = 0.f;

    // Whether the loop runs.
    bool isActive() const { return _isActive; }
    // The running loop.
    const engine::Sequence& slidingSequence() const { return _slidingSequence; }

    // Starts waiting on Playing.
    void OnStateChanged(Game::States state);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void StartLoop();
    engine::Tween Slide(const engine::Vector3& to) const;

    engine::Vector3 _initialPosition, _slidePosition;
    bool _isWaiting = false;
    bool _canStart = false;
    bool _isActive = false;
    bool _waitEnded = false;
    float _delayTimer = 0.f;
    engine::Sequence _slidingSequence;
    engine::Ref<Game> _subscribedTo;
    engine::HandlerId _handler = 0;
};

} // namespace Karvex
