/*
 * Registers an accessory's object and weight under their serialised field names.
 */
#include "player/Item.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void Item::Register(engine::TypeRegistry& r) {
    r.Record<Item>("Item").Field("item", &Item::item).Field("chance", &Item::chance);
}

} // namespace Karvex
