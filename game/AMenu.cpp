#include "game/AMenu.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"

namespace Karvex {

void AMenu::Display() {
    gameObject().SetActive(true);
}

void AMenu::Hide() {
    gameObject().SetActive(false);
}

void AMenu::Register(engine::TypeRegistry& r) {
    r.Component<AMenu>("AMenu");
}

} // namespace Karvex
