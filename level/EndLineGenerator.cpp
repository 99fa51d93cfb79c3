/*
 * Builds the end zone in one pass when the component wakes, by instantiating two prefabs taken
 * from the resources manager. Each turn of the loop may lay a wall row and a tile, and hands the
 * new object its setup through Init. A prefab that is missing or has no root skips just its own
 * part, so tiles can appear without walls and the reverse.
 */
#include "level/EndLineGenerator.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "game/Game.h"
#include "game/ResourcesManager.h"
#include "level/EndArea.h"
#include "level/WallLineGenerator.h"

#include <string>

namespace Karvex {

using engine::Vector3;

void EndLineGenerator::Awake() {
    KXBehaviour::Awake();
    if (nbWalls <= 0 || !RESOURCESMANAGER)
        return;
    const auto line = RESOURCESMANAGER->GetPrefab(ResourcesManager::WALL_LINE);
    const auto area = RESOURCESMANAGER->GetPrefab(ResourcesManager::END_AREA);
    engine::Transform* trash = GAME ? GAME->trash() : nullptr;
    const Vector3 p = transform().position();
    const auto identity = engine::Quaternion::Identity();
    for (int i = 0; i < nbWalls; ++i) {
        // The ratio stays below 1: with nbWalls 10 the last tile reads the gradient at 0.9, not at
        // its end.
        const float fi = static_cast<float>(i);
        // Both divisions are in floating point: i / 2 gives the 5-unit steps of the tiles.
        const engine::Color color = gradient.Evaluate(fi / static_cast<float>(nbWalls));
        // Rows stop at i = 5, which puts the last one at x + 50 with the default spacing, short of
        // the first tile at x + 80.
        if (i <= 5 && line && line->root()) {
            engine::GameObject* row = engine::Instantiate(
                *line->root(), Vector3{p.x + OFFSET_X * fi, p.y, p.z + OFFSET_Z}, identity, trash);
            if (auto* generator = row ? row->GetComponent<WallLineGenerator>() : nullptr)
                generator->Init();
        }
        if (area && area->root()) {
            // The tile for i = 3 sits at x + 10 * (8 + 1.5) = x + 95, 2 units below the generator,
            // and is labelled "X4".
            engine::GameObject* tile = engine::Instantiate(
                *area->root(), Vector3{p.x + OFFSET_X * (8.f + fi / 2.f), p.y - 2.f, p.z}, identity, trash);
            if (auto* endArea = tile ? tile->GetComponent<EndArea>() : nullptr)
                endArea->Init("X" + std::to_string(i + 1), color);
        }
    }
}

void EndLineGenerator::Register(engine::TypeRegistry& r) {
    r.Component<EndLineGenerator>("EndLineGenerator")
        .Field("nbWalls", &EndLineGenerator::nbWalls)
        .Field("gradient", &EndLineGenerator::gradient);
}

} // namespace Karvex
