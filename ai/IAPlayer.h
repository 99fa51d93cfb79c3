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

    // The brain's state.
    States state() const { return _state; }
    // Switches the brain's state.
    void SetState(States state);
    // Stops navigation (climbing, finishing).
    void Stop();
    // Restarts navigation, searching the mesh within `distance` when off it.
    void Launch(float distance);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    States _state = States::Idle;
};

} // namespace Karvex
