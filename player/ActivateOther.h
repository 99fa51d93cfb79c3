#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/Game.h"
#include "game/KXBehaviour.h"

#include <vector>

namespace Karvex {

// The cop outfit switch: while enabled (and again when a run starts) it shows `toActivate`, hides
// `toDeactivate` and, on the player with `_disableCustomHat`, hides the custom hats; disabling
// undoes all three. Missing entries are skipped.
class ActivateOther : public KXBehaviour {
public:
    // Hide the player's custom hats while active.
    bool _disableCustomHat = false;
    // This is the player's outfit.
    bool _isPlayer = false;
    // Shown while active.
    std::vector<engine::Ref<engine::GameObject>> toActivate;
    // Hidden while active.
    std::vector<engine::Ref<engine::GameObject>> toDeactivate;

    // Undoes the outfit (the character calls it on rioter maps).
    void Disable();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyNotQuitting() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void Apply(bool on);
    void OnStateChanged(Game::States state);

    engine::Ref<Game> _subscribedTo;
    engine::HandlerId _handler = 0;
};

} // namespace Karvex
