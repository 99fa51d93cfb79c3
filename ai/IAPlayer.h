#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// The police and crowd bots' brain. Arrives with the AI code; this is what the map sets.
class IAPlayer : public KXBehaviour {
public:
    // Brain states.
    enum class States : int32_t { None = 0, Idle = 1, Move = 2, Chase = 3, Focus = 4 };

    // Which of the map's spot paths the bot follows.
    int FollowPathNum = 0;

    // Switches the brain's state.
    void SetState(States state);
    // Multiplies the bot's speed by `speedbuff` for `duration` s, easing back over `slowDuration` s.
    void SetSpeedBuff(float speedbuff, float duration, float slowDuration);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
