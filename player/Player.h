#pragma once

#include "engine/core/GameObject.h"
#include "game/KXBehaviour.h"

namespace Karvex {

class Character;

// The player's object; its `character` is the player's Character. When it wakes the avatar in use
// is shown and the alternate one hidden.
class Player : public KXBehaviour {
public:
    // The player's character (on a child object).
    engine::Ref<Character> character;
    // The avatar object whose animator the character drives.
    engine::Ref<engine::GameObject> controlAvatar;
    // An alternate avatar that is never active.
    engine::Ref<engine::GameObject> abAvatar;

    void Awake() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
