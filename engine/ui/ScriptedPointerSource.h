#pragma once

#include "engine/ui/PointerSource.h"

namespace engine {

// A pointer source driven by code: queue presses, moves and releases; the next poll hands them over.
class ScriptedPointerSource final : public PointerSource {
public:
    // Queues a press at `position`.
    void Press(Vector2 position, int id = 0) { queue_.push_back({id, position, true}); }
    // Queues a move while pressed (or a hover when released).
    void Move(Vector2 position, bool pressed = true, int id = 0) {
        queue_.push_back({id, position, pressed});
    }
    // Queues a release at `position`.
    void Release(Vector2 position, int id = 0) { queue_.push_back({id, position, false}); }
    // Queues press and release at one place (a tap).
    void Tap(Vector2 position, int id = 0) {
        Press(position, id);
        Release(position, id);
    }

    std::vector<PointerSample> Poll() override {
        std::vector<PointerSample> out;
        out.swap(queue_);
        return out;
    }

private:
    std::vector<PointerSample> queue_;
};

} // namespace engine
