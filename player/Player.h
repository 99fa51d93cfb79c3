#pragma once

#include "engine/core/GameObject.h"
#include "game/KXBehaviour.h"

namespace Karvex {

class Character;

// The player's object; its `character` is the player's Character.
class Player : public KXBehaviour {
public:
    // The player's character (on a child object).
    engine::Ref<Character> character;
    // The avatar object whose animator the character drives.
    engine::Ref<engine::GameObject> controlAvatar;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
