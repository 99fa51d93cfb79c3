#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerSample.h"
#include "engine/ui/RaycastResult.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class Canvas;
class PointerSource;

// Turns pointer samples into UI events: down, up, click, begin-drag, drag and end-drag, sent to
// the top-most raycast target under the pointer (root canvases by order, overlays above camera
// and world canvases, then drawing order; canvas groups that block no raycasts and masks that
// clip the point hide graphics). A handler that throws is logged and the UI keeps going.
class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Where pointers come from (nullptr: none).
    void SetPointerSource(std::shared_ptr<PointerSource> source) { source_ = std::move(source); }
    // Polls the source and handles its samples; the UI system calls it before the updates.
    void Process();
    // Handles one sample at once.
    void HandleSample(const PointerSample& sample);
    // Every graphic under `screenPoint`, top-most first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    // True when a raycast target is under the pointer `id` (last known position).
    bool IsPointerOverGameObject(int id = 0) const;
    // Movement in pixels before a press turns into a drag.
    float pixelDragThreshold = 10.f;

private:
    struct PointerState {
        PointerEventData data;
        bool pressed = false;
    };
    void Press(PointerState& state);
    void Move(PointerState& state);
    void Release(PointerState& state);

    std::shared_ptr<PointerSource> source_;
    std::map<int, PointerState> pointers_;
};

} // namespace engine
