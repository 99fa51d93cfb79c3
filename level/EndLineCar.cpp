/*
 * Runs once at start and only ever switches feedback off: without a game, a map or the cop flag,
 * the objects keep the state they had.
 */
#include "level/EndLineCar.h"

#include "engine/assets/Reflection.h"
#include "game/Game.h"
#include "game/Map.h"

namespace Karvex {

void EndLineCar::Start() {
    const Map* map = GAME ? GAME->map() : nullptr;
    if (!map || !map->isCop)
        return;
    for (auto& go : feedback)
        if (go)
            go->SetActive(false);
}

void EndLineCar::Register(engine::TypeRegistry& r) {
    r.Component<EndLineCar>("EndLineCar").Field("feedback", &EndLineCar::feedback);
}

} // namespace Karvex
