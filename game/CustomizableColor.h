#pragma once

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"

#include <memory>
#include <string>

namespace engine {
class Material;
class TypeRegistry;
} // namespace engine

namespace Karvex {

// A colour of the player's character (data asset).
struct CustomizableColor : engine::Asset {
    static constexpr const char* ID_PREFIX = "CustomizableColor_";

    std::string _id;
    engine::Color Color = engine::Color::White();
    std::shared_ptr<engine::Material> Material;

    // "CustomizableColor_" followed by _id.
    std::string Id() const { return ID_PREFIX + _id; }

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
