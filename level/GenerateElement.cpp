/*
 * Replaces a placeholder object with one randomly drawn prefab when it wakes, then destroys the
 * placeholder.
 */
#include "level/GenerateElement.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace Karvex {

void GenerateElement::Awake() {
    if (enemies.empty()) {
        engine::Log::Error(
            "GenerateElement '" + gameObject().name() + "': enemies is empty, nothing to place", this);
        return;
    }
    // Relies on Range leaving out its upper bound: with three variants the index is 0, 1 or 2.
    const auto& chosen =
        enemies[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(enemies.size())))];
    if (chosen && chosen->root()) {
        // The variant becomes a sibling, not a child, so it outlives the placeholder destroyed
        // below. The placeholder's local scale then replaces the prefab's own.
        engine::GameObject* go = engine::Instantiate(*chosen->root(), transform().position(),
                                                     transform().rotation(), transform().parent());
        if (go)
            go->transform().SetLocalScale(transform().localScale());
    }
    // Reached even when the chosen entry is null or has no root, in which case the spot ends up
    // empty.
    engine::Destroy(&gameObject());
}

void GenerateElement::Register(engine::TypeRegistry& r) {
    r.Component<GenerateElement>("GenerateElement").Field("enemies", &GenerateElement::enemies);
}

} // namespace Karvex
