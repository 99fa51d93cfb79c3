#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/Game.h"
#include "game/KXBehaviour.h"

#include <vector>

namespace engine {
class Outline;
}

namespace Karvex {

// Switches a character's outlines off while the player plays a cop (Playing on a cop map) and
// after death; otherwise each outline keeps the enabled flag it was authored with.
class OutlineRoleVisibility : public KXBehaviour {
public:
    // Hide the outlines while the player is a cop.
    bool _hideWhenPlayerIsCop = true;

    // Clears the death flag and applies the current state.
    void ResetForNewRound();
    // Sets the death flag and applies (all outlines off).
    void DisableForDeath();
    // Whether the outlines may show now.
    bool ShouldShow() const;
    // The outline components found when it woke (inactive ones included).
    const std::vector<engine::Ref<engine::Outline>>& Outlinables() const { return _outlinables; }

    void Awake() override;
    void OnDestroyNotQuitting() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void Apply();
    void OnStateChanged(Game::States state);

    std::vector<engine::Ref<engine::Outline>> _outlinables;
    std::vector<bool> _authoredEnabledStates;
    bool _disabledByDeath = false;
    engine::Ref<Game> _subscribedTo;
    engine::HandlerId _handler = 0;
};

} // namespace Karvex
