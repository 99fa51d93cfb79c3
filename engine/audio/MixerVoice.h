#pragma once

#include "engine/assets/AudioClip.h"
#include "engine/audio/StereoGain.h"
#include "engine/audio/VoiceKey.h"

#include <memory>

namespace engine {

// What the mixer is told about one sounding clip this frame; its play position lives in a
// VoiceCursor so the description can be shared read-only with the audio thread.
struct MixerVoice {
    // The clip; holding it here keeps it alive while the audio thread may read it.
    std::shared_ptr<const AudioClip> clip;
    // Identity across frames.
    VoiceKey key;
    // Position in clip frames where a new cursor starts.
    double position = 0.0;
    // Playback speed; 1 is the clip's own rate.
    float pitch = 1.f;
    // Resolved channel gains (volume, fall-off, panning, one-shot scale).
    StereoGain gain;
    // Wraps to the start at the end instead of ending.
    bool loop = false;
    // Holds its position and stays silent.
    bool paused = false;
};

} // namespace engine
