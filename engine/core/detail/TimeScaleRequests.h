#pragma once

#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine::detail {

// The time-scale requests of the current engine, one per owner, oldest first. A pause (0) wins
// over every other request; otherwise the latest holds; with none the base scale does. A
// request whose owner is an engine object lapses when that object is destroyed.
class TimeScaleRequests {
public:
    // Sets the owner's request, replacing its old one; it becomes the latest. `life` is the
    // owner's life cell when the owner is an engine object, else nullptr.
    void Request(const void* owner, std::shared_ptr<LifeCell> life, float scale);
    // Drops the owner's request; false when it held none.
    bool Release(const void* owner);
    // The scale in effect over `base`.
    float Effective(float base) const;
    // Number of live requests.
    size_t size() const;
    // Forgets the requests of destroyed owners.
    void Prune();

private:
    struct Entry {
        const void* owner = nullptr;
        std::shared_ptr<LifeCell> life;
        float scale = 1.f;
        bool live() const { return life == nullptr || life->object != nullptr; }
    };
    std::vector<Entry> entries_;
};

} // namespace engine::detail
