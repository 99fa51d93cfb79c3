#pragma once

#include "engine/math/Vector3.h"
#include "game/KXBehaviour.h"

namespace Karvex {

class AIPathHandler;

// The racer AI. Arrives with the racer code; these are the operations the map and the pads call.
class AIController : public KXBehaviour {
public:
    // Starts the racer on `path`, the map's route.
    void Init(AIPathHandler* path);
    // Launches the racer up by `jumpForce`; a non-zero `overrideDirection` turns it that way.
    void ForcedJump(float jumpForce, engine::Vector3 overrideDirection);
    // Multiplies the racer's speed by `speedbuff` for `duration` s, easing back over `slowDuration` s.
    void SetSpeedBuff(float speedbuff, float duration, float slowDuration);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
