#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// One pointer's state at a moment: where it is and whether it is pressed (touch or mouse button).
struct PointerSample {
    int id = 0;           // pointer (finger) id
    Vector2 position;     // screen pixels from the bottom-left corner
    bool pressed = false; // down or up
};

} // namespace engine
