/*
 * Sets the starting visibility of two avatar objects on waking, skipping a reference that is
 * unset, and registers the serialised references.
 */
#include "player/Player.h"

#include "engine/assets/Reflection.h"
#include "player/Character.h"

namespace Karvex {

void Player::Awake() {
    KXBehaviour::Awake();
    if (controlAvatar)
        controlAvatar->SetActive(true);
    if (abAvatar)
        abAvatar->SetActive(false);
}

void Player::Register(engine::TypeRegistry& r) {
    r.Component<Player>("Player")
        .Field("character", &Player::character)
        .Field("controlAvatar", &Player::controlAvatar)
        .Field("abAvatar", &Player::abAvatar);
}

} // namespace Karvex
