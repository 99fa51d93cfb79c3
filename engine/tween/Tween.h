#pragma once

#include "engine/tween/TweenHandle.h"

namespace engine {

class Sequence;

// Handle to a running tween (a value tween or a sequence seen as one). Empty handles and handles
// of dead tweens ignore every call.
class Tween : public TweenHandle<Tween> {
public:
    // An empty handle.
    Tween() = default;
    // Watches `node` (engine internals).
    explicit Tween(const std::shared_ptr<detail::TweenNode>& node) : TweenHandle(node) {}
    // The same sequence seen as a tween.
    Tween(const Sequence& sequence);
};

} // namespace engine
