#pragma once

#include <memory>
#include <vector>

#include "engine/input/Touch.h"

namespace engine {

class PanGesture;

// The gesture library: the registered gestures, fed with every frame's touches by the input
// system. Registered gestures are shared, so a listener may remove its own gesture (or add one)
// from inside a callback: a removed gesture hears nothing more, an added one starts next frame.
class PanRecognizer {
public:
    // Registers `gesture` (again is harmless); null is ignored.
    void AddGesture(std::shared_ptr<PanGesture> gesture);
    // Unregisters `gesture`; it gets no further updates, and a running pan is dropped silently.
    void RemoveGesture(const PanGesture* gesture);
    // True when `gesture` is registered.
    bool HasGesture(const PanGesture* gesture) const;
    // Number of registered gestures.
    int gestureCount() const { return static_cast<int>(gestures_.size()); }
    // Removes every gesture.
    void Clear();

    // Whether touch markers are shown over the screen (a debugging aid the renderer may draw).
    bool showTouches() const { return showTouches_; }
    void SetShowTouches(bool show) { showTouches_ = show; }

    // Feeds one frame of touches to every registered gesture, in registration order.
    void Process(const std::vector<Touch>& touches);

private:
    std::vector<std::shared_ptr<PanGesture>> gestures_;
    bool showTouches_ = true;
};

} // namespace engine
