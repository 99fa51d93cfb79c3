#pragma once

#include "engine/assets/AudioClip.h"

#include <memory>

namespace engine {

// One clip being played by a source: the main clip or a one-shot.
struct AudioVoice {
    // The clip (kept alive while it sounds).
    std::shared_ptr<AudioClip> clip;
    // Position in clip frames.
    double position = 0.0;
    // Extra volume factor (one-shot volume scale).
    float volumeScale = 1.f;
    // True while it sounds.
    bool playing = false;
};

} // namespace engine
