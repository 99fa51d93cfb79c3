/*
 * Opens and closes a door in an endless tween loop once play begins. Start records the closed and
 * open positions and subscribes to the game's state; entering Playing raises the flags, Update
 * counts out the start delay, then StartLoop builds the sequence. From then on Update returns at
 * once and the tween runs the door until OnDestroy kills it.
 */
#include "level/SlidingDoor.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "level/LevelCurves.h"

namespace Karvex {

void SlidingDoor::Start() {
    if (GAME) {
        _subscribedTo = GAME.Get();
        _handler = GAME->onStateChanged.Add(this, &SlidingDoor::OnStateChanged);
    }
    if (_slidingObject) {
        _initialPosition = _slidingObject->position();
        // World positions: closed at (0, 1, 0) with offset (3, 0, 0) opens to (3, 1, 0).
        _slidePosition = _initialPosition + _slideOffset;
    }
}

void SlidingDoor::OnStateChanged(Game::States state) {
    if (state != Game::States::Playing)
        return;
    // A later return to Playing raises these again, but _isActive keeps a running loop from being
    // started twice.
    _isWaiting = true;
    _canStart = true;
}

void SlidingDoor::Update() {
    if (!_canStart || _isActive)
        return;
    if (_isWaiting) {
        _delayTimer += engine::Time::DeltaTime();
        if (_delayTimer >= _startDelay)
            _isWaiting = false;
        return; // the loop starts on the frame after the wait ends
    }
    StartLoop();
    _isActive = true;
}

engine::Tween SlidingDoor::Slide(const engine::Vector3& to) const {
    engine::Tween t;
    // Moves through the body when there is one; StartLoop has already checked _slidingObject.
    if (auto* body = _slidingObject->gameObject().GetComponent<engine::Rigidbody>())
        t = engine::TweenMove(*body, to, _slidingDuration);
    else
        t = engine::TweenMove(*_slidingObject, to, _slidingDuration);
    t.SetEase(ToEaseCurve(_slideEasing));
    return t;
}

void SlidingDoor::StartLoop() {
    if (_slidingSequence || !_slidingObject)
        return;
    engine::Ref<engine::NavMeshObstacle> obstacle = _navObstacle;
    // One round with 1 s slides, 2 s open and 3 s closed lasts 1 + 2 + 1 + 3 = 7 s. The obstacle
    // goes off when the opening ends and on again before the closing starts, so the way counts as
    // free just while the door stands open.
    _slidingSequence = engine::Tweens::NewSequence();
    _slidingSequence.Append(Slide(_slidePosition))
        .AppendCallback([obstacle] {
            if (obstacle)
                obstacle->SetEnabled(false);
        })
        .AppendInterval(_waitOpenedDuration)
        .AppendCallback([obstacle] {
            if (obstacle)
                obstacle->SetEnabled(true);
        })
        .Append(Slide(_initialPosition))
        .AppendInterval(_waitClosedDuration);
    _slidingSequence.SetLoops(-1, engine::LoopType::Restart).SetTarget(this);
}

void SlidingDoor::OnDestroy() {
    _slidingSequence.Kill();
    _slidingSequence = {};
    // Removes the handler from the game it was added to, whatever GAME refers to now.
    if (_subscribedTo)
        _subscribedTo->onStateChanged.Remove(_handler);
    _subscribedTo = nullptr;
    KXBehaviour::OnDestroy();
}

void SlidingDoor::Register(engine::TypeRegistry& r) {
    r.Component<SlidingDoor>("SlidingDoor")
        .Field("_slidingObject", &SlidingDoor::_slidingObject)
        .Field("_slideOffset", &SlidingDoor::_slideOffset)
        .Field("_slideEasing", &SlidingDoor::_slideEasing)
        .Field("_navObstacle", &SlidingDoor::_navObstacle)
        .Field("_slidingDuration", &SlidingDoor::_slidingDuration)
        .Field("_waitOpenedDuration", &SlidingDoor::_waitOpenedDuration)
        .Field("_waitClosedDuration", &SlidingDoor::_waitClosedDuration)
        .Field("_startDelay", &SlidingDoor::_startDelay);
}

} // namespace Karvex
