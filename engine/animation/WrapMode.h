#pragma once

namespace engine {

// What a legacy clip does at its end.
enum class WrapMode {
    Default,      // the clip's own mode (Once when the clip says Default)
    Once,         // stop at the end, leaving the end pose
    Loop,         // start again
    PingPong,     // play backwards, then forwards again
    ClampForever, // hold the end pose and keep playing
};

} // namespace engine
