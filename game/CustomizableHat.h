#pragma once

#include "engine/assets/Asset.h"

#include <memory>
#include <string>

namespace engine {
class Sprite;
class TypeRegistry;
} // namespace engine

namespace Karvex {

// A hat of the player's character (data asset); the one with the id "NONE" stands for no hat.
struct CustomizableHat : engine::Asset {
    static constexpr const char* ID_PREFIX = "CustomizableHat_";
    // The Id of the no-hat entry.
    static constexpr const char* NONE_ID = "CustomizableHat_NONE";

    std::string _id;
    std::shared_ptr<engine::Sprite> HatSprite;

    // "CustomizableHat_" followed by _id.
    std::string Id() const { return ID_PREFIX + _id; }

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
