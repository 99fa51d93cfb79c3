#pragma once

namespace engine {

// How a looping tween starts its next cycle.
enum class LoopType {
    Restart,     // jump back to the start and play forward again
    Yoyo,        // play backward on every other cycle
    Incremental, // keep going: each cycle adds the change once more (sequences restart instead)
};

} // namespace engine
