#pragma once

#include "engine/math/Color.h"
#include "game/KXBehaviour.h"

namespace Karvex {

// The ghost trail behind a boosted character. The character drives `emit`, the interval and the
// tint; spawning and recalling the ghosts arrive with the trail's own code.
class DashEffect : public KXBehaviour {
public:
    // Seconds between two ghosts.
    float coolDown = 0.5f;
    // Whether the character asks for ghosts.
    bool emit = false;
    // Tint of the ghosts.
    engine::Color tint = engine::Color::White();

    // True between StartEmitting and StopEmitting.
    bool IsEmitting() const { return _emitting; }
    // Starts spawning ghosts.
    void StartEmitting() { _emitting = true; }
    // Stops spawning and recalls every ghost on screen.
    void StopEmitting() { _emitting = false; }
    // Tints the ghosts.
    void SetColor(const engine::Color& c) { tint = c; }

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    bool _emitting = false;
};

} // namespace Karvex
