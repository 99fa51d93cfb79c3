#pragma once

#include "engine/assets/AudioClip.h"

#include <cstdint>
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
    // Renewed on each start or seek so the audio thread restarts its own cursor.
    uint32_t serial = 0;
};

} // namespace engine
