#pragma once

#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

namespace Karvex {

class Character;
class CharacterStat;

// Gliding with the glider bonus; enabled exactly when the run has it (Character::CheckBonuses).
// The glide starts on the first falling frame with a push forward and up, then an upward force
// every physics step slows the fall until the character lands.
class FlyingBehaviour : public KXBehaviour {
public:
    // Upward force while gliding (force mode, every physics step).
    static constexpr float FLY_FORCE = 7.5f;
    // Forward force of the first gliding frame.
    static constexpr float FORWARD_FORCE = 12.f;

    // Gliding now.
    bool IsFlying() const { return _isFlying; }
    // Ends the glide.
    void StopFlying();
    // Not busy, falling and not yet gliding.
    bool CanFly() const;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    bool IsBusy() const;

    bool _isFlying = false;
    engine::Ref<Character> _character;
    engine::Ref<CharacterStat> _characterStat;
};

} // namespace Karvex
