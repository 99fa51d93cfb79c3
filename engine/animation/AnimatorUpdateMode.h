#pragma once

namespace engine {

// Which clock drives an animator.
enum class AnimatorUpdateMode {
    // Game time (follows the time scale).
    Normal,
    // Real time (menus that must move while the game is slowed or paused).
    UnscaledTime,
};

} // namespace engine
