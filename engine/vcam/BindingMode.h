#pragma once

namespace engine {

// The frame a body stage's follow offset is given in.
enum class BindingMode {
    WorldSpace,              // world axes: the offset does not turn with the target
    LockToTarget,            // the target's own axes
    LockToTargetWithWorldUp, // the target's heading only (no pitch or roll)
};

} // namespace engine
