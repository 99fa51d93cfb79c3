/*
 * The attack animation is an empty body here, so its index is ignored.
 */
#include "player/Police.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void Police::AttackAnimation(int /*overrideIndex*/) {}

void Police::Register(engine::TypeRegistry& r) {
    r.Component<Police>("Police");
}

} // namespace Karvex
