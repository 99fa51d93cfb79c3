#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/WrapMode.h"

#include <memory>
#include <string>

namespace engine {

// Playback state of one clip of a legacy Animation component.
struct AnimationState {
    // Name the clip is played by.
    std::string name;
    // The clip.
    std::shared_ptr<const AnimationClip> clip;
    // Seconds since the clip started (grows past the length when looping).
    float time = 0.f;
    // Playback speed multiplier.
    float speed = 1.f;
    // Overrides the clip's wrap mode unless Default.
    WrapMode wrapMode = WrapMode::Default;
    // True while it plays.
    bool enabled = false;

    // The clip's length in seconds.
    float length() const { return clip ? clip->length : 0.f; }
    // time / length.
    float normalizedTime() const { return length() > 0.f ? time / length() : 0.f; }
};

} // namespace engine
