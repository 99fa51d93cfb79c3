/*
 * Declares to the type registry the serialised fields of the colour asset, the hat asset and the
 * record that ties a hat to its scene objects.
 */
#include "engine/assets/Reflection.h"
#include "engine/assets/Sprite.h"
#include "engine/render/Material.h"
#include "game/CustomHat.h"
#include "game/CustomizableColor.h"
#include "game/CustomizableHat.h"

namespace Karvex {

void CustomizableColor::Register(engine::TypeRegistry& r) {
    // Only the short _id is declared; the prefixed Id() is computed from it on each call.
    r.Record<CustomizableColor>("CustomizableColor")
        .Field("_id", &CustomizableColor::_id)
        .Field("Color", &CustomizableColor::Color)
        .Field("Material", &CustomizableColor::Material);
}

void CustomizableHat::Register(engine::TypeRegistry& r) {
    r.Record<CustomizableHat>("CustomizableHat")
        .Field("_id", &CustomizableHat::_id)
        .Field("HatSprite", &CustomizableHat::HatSprite);
}

void CustomHat::Register(engine::TypeRegistry& r) {
    // Unlike the two assets, this record holds references to scene objects besides the shared hat
    // asset.
    r.Record<CustomHat>("CustomHat")
        .Field("hatInfo", &CustomHat::hatInfo)
        .Field("GizmoCharaObj", &CustomHat::GizmoCharaObj)
        .Field("CharacterObj", &CustomHat::CharacterObj);
}

} // namespace Karvex
