/*
 * Turns the engine's current touches into pointer samples and remembers in down_ which pointers
 * were last reported pressed. Each poll first handles the listed touches, then releases remembered
 * pointers that are no longer listed. The blocking callback is asked once per poll, so a single
 * answer holds for all touches in it.
 */
#include "app/TouchPointerSource.h"

#include "engine/input/Input.h"

#include <algorithm>

namespace app {

TouchPointerSource::TouchPointerSource(std::function<bool()> blocked) : blocked_(std::move(blocked)) {}

std::vector<engine::PointerSample> TouchPointerSource::Poll() {
    std::vector<engine::PointerSample> out;
    // An empty callback means never blocked; calling it would throw.
    const bool blocked = blocked_ && blocked_();
    std::vector<int> listed;
    const int count = engine::Input::touchCount();
    for (int i = 0; i < count; ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        listed.push_back(t.fingerId);
        const bool pressed = t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled;
        const bool known = down_.count(t.fingerId) != 0;
        if (blocked && !known)
            continue;
        // While blocked, a known pointer gets one sample with pressed false and leaves down_;
        // later polls then skip it as unknown.
        const engine::PointerSample sample{t.fingerId, t.position, pressed && !blocked};
        out.push_back(sample);
        if (sample.pressed)
            down_[t.fingerId] = t.position;
        else
            down_.erase(t.fingerId);
    }
    // A pointer the input stopped listing without an end (taken away between frames) is released.
    for (auto it = down_.begin(); it != down_.end();) {
        if (std::find(listed.begin(), listed.end(), it->first) != listed.end()) {
            ++it;
            continue;
        }
        // No touch is left to give a position, so the last one stored is used.
        out.push_back({it->first, it->second, false});
        it = down_.erase(it);
    }
    return out;
}

} // namespace app
