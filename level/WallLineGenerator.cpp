/*
 * Builds a row of end walls with one opening, drawing the empty slot first and then instantiating
 * a wall in the two others, centred on this object along z. Without the wall template nothing is
 * built.
 */
#include "level/WallLineGenerator.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/Game.h"
#include "game/ResourcesManager.h"

namespace Karvex {

void WallLineGenerator::Init() {
    const auto wall = RESOURCESMANAGER ? RESOURCESMANAGER->GetPrefab(ResourcesManager::WALL_END) : nullptr;
    if (!wall || !wall->root())
        return;
    const int gap = engine::Random::Range(0, 3);
    const engine::Vector3 p = transform().position();
    for (int i = 0; i < 3; ++i) {
        if (i == gap)
            continue;
        // Slots sit at z - OFFSET, z and z + OFFSET; with gap 0 the walls stand at z and z + 2.
        engine::Instantiate(*wall->root(),
                            engine::Vector3{p.x, p.y, p.z + OFFSET * static_cast<float>(i - 1)},
                            engine::Quaternion::Identity(), GAME ? GAME->trash() : nullptr);
    }
}

void WallLineGenerator::Register(engine::TypeRegistry& r) {
    r.Component<WallLineGenerator>("WallLineGenerator");
}

} // namespace Karvex
