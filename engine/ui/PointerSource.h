#pragma once

#include "engine/ui/PointerSample.h"

#include <vector>

namespace engine {

// Where the event system reads pointers from each frame: SDL input later, scripted in tests.
class PointerSource {
public:
    virtual ~PointerSource() = default;
    // The samples since the last poll, oldest first (several per pointer are fine).
    virtual std::vector<PointerSample> Poll() = 0;
};

} // namespace engine
