/*
 * Registers the side enum, then the component whose one serialised field, type, uses it.
 */
#include "game/Unit.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void Unit::Register(engine::TypeRegistry& r) {
    r.Enum<UnitTypes>("UnitTypes", {{"Cop", UnitTypes::Cop}, {"Civilian", UnitTypes::Civilian}});
    r.Component<Unit>("Unit").Field("type", &Unit::type);
}

} // namespace Karvex
