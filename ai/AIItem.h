#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace Karvex {

// One accessory a racer may wear.
struct AIItem {
    // Shown when picked.
    engine::Ref<engine::GameObject> item;
    // Weight of the pick.
    int32_t chance = 1;
    // Worn on the head: competes with custom hats.
    bool isHeadwear = false;
};

} // namespace Karvex
