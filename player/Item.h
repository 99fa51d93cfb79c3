#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {
class TypeRegistry;
}

namespace Karvex {

// One accessory a crowd character may wear, with its pick weight.
struct Item {
    engine::Ref<engine::GameObject> item;
    int32_t chance = 0;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
