/*
 * Fades walls according to their distance from the player's character. Awake settles the wall
 * list, makes the materials transparent and records a near and a far colour for each slot; Update
 * then blends between the two every frame. The colour lists run parallel to the renderer's
 * material slots, so the same index must mean the same slot in both methods.
 */
#include "level/HideWall.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "player/Character.h"
#include "player/Player.h"

namespace Karvex {

void WallHide::Register(engine::TypeRegistry& r) {
    r.Record<WallHide>("WallHide")
        .Field("transform", &WallHide::transform)
        .Field("renderer", &WallHide::renderer)
        .Field("initialColors", &WallHide::initialColors)
        .Field("finalColors", &WallHide::finalColors);
}

void HideWall::Awake() {
    KXBehaviour::Awake();
    _alpha = {0.f, 0.f, 0.f, 0.8f};
    if (init) {
        // Wall entries set in the editor are dropped here, since this mode rebuilds the list from
        // the transforms alone.
        walls.clear();
        for (const auto& t : wallsToInit)
            if (t)
                walls.push_back({t, t->gameObject().GetComponent<engine::MeshRenderer>(), {}, {}});
    }
    for (WallHide& wall : walls) {
        if (!wall.renderer && wall.transform)
            wall.renderer = wall.transform->gameObject().GetComponent<engine::MeshRenderer>();
        // Both lists start empty, so colours that came in through serialisation cannot shift the
        // slot indices.
        wall.initialColors.clear();
        wall.finalColors.clear();
        if (!wall.renderer)
            continue;
        for (auto& material : wall.renderer->materials()) {
            // An empty slot still gets a white entry; skipping it would pair every later material
            // with the wrong colours.
            const engine::Color c = material ? material->color() : engine::Color::White();
            if (material)
                material->renderMode = engine::MaterialRenderMode::Transparent;
            wall.initialColors.push_back(c);
            // Only alpha is reduced, as the other components of _alpha are 0: an opaque wall goes
            // from 1 to 0.2.
            wall.finalColors.push_back(c - _alpha);
        }
    }
}

void HideWall::Update() {
    const Character* character = PLAYER ? PLAYER->character.Get() : nullptr;
    // A distance of 0 would divide by zero below, so zero or less turns the fade off.
    if (!character || distance <= 0.f)
        return;
    for (WallHide& wall : walls) {
        if (!wall.transform || !wall.renderer)
            continue;
        // Measured to the wall's transform position, not its surface, so a long wall fades by the
        // distance to its pivot.
        const float d =
            engine::Vector3::Distance(character->transform().position(), wall.transform->position());
        // With distance 10 and the player 4 away, c is 0.6 and an opaque wall shows alpha 0.52.
        // From 10 outwards c is 0, which restores the initial colour.
        const float c = engine::Mathf::Clamp01(1.f - d / distance);
        auto materials = wall.renderer->materials();
        // Bounded by both sizes, because the material count may no longer match what Awake
        // recorded.
        for (size_t j = 0; j < materials.size() && j < wall.initialColors.size(); ++j)
            if (materials[j])
                materials[j]->SetColor(engine::Color::Lerp(wall.initialColors[j], wall.finalColors[j], c));
    }
}

void HideWall::Register(engine::TypeRegistry& r) {
    r.Component<HideWall>("HideWall")
        .Field("init", &HideWall::init)
        .Field("distance", &HideWall::distance)
        .Field("wallsToInit", &HideWall::wallsToInit)
        .Field("walls", &HideWall::walls);
}

} // namespace Karvex
