#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/PointerSource.h"

#include <functional>
#include <map>
#include <vector>

namespace app {

// Feeds the UI event system from the engine's touches (the mouse counts as one): each frame, one
// sample per touch with its position and whether it is still down. While `blocked` answers true
// (an ad covers the screen) new presses are held back and pointers already down are released
// where they are, so no control stays pressed under the overlay.
class TouchPointerSource final : public engine::PointerSource {
public:
    explicit TouchPointerSource(std::function<bool()> blocked = {});

    std::vector<engine::PointerSample> Poll() override;

private:
    std::function<bool()> blocked_;
    std::map<int, engine::Vector2> down_; // pointers the UI saw pressed, at their last position
};

} // namespace app
