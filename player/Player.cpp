#include "player/Player.h"

#include "engine/assets/Reflection.h"
#include "player/Character.h"

namespace Karvex {

void Player::Register(engine::TypeRegistry& r) {
    r.Component<Player>("Player")
        .Field("character", &Player::character)
        .Field("controlAvatar", &Player::controlAvatar);
}

} // namespace Karvex
