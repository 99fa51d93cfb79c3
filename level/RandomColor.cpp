/*
 * Draws one random position on the gradient at wake and tints one material of the object's
 * renderer with the colour found there.
 */
#include "level/RandomColor.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "level/LevelMaterials.h"

namespace Karvex {

void RandomColor::Awake() {
    KXBehaviour::Awake();
    // When OwnMaterial yields nothing, no random value is drawn.
    if (auto material = OwnMaterial(GetComponent<engine::Renderer>(), materialIndex))
        material->SetColor(gradient.Evaluate(engine::Random::Value()));
}

void RandomColor::Register(engine::TypeRegistry& r) {
    r.Component<RandomColor>("RandomColor")
        .Field("gradient", &RandomColor::gradient)
        .Field("materialIndex", &RandomColor::materialIndex);
}

} // namespace Karvex
