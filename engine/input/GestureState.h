#pragma once

namespace engine {

// Life of a gesture. A gesture that reported Began always reports Ended afterwards (also when its
// touch is canceled), so listeners can pair them.
enum class GestureState {
    Possible,  // waiting for a touch, or tracking one below the movement threshold
    Began,     // the pan started
    Executing, // the finger moved while panning
    Ended,     // the finger was lifted or taken away
    Failed,    // the finger was lifted before reaching the threshold
};

} // namespace engine
