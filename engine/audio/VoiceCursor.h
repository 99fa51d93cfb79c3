#pragma once

#include "engine/audio/VoiceKey.h"

namespace engine {

// The mixer's play state of one voice, moved on as frames are rendered.
struct VoiceCursor {
    // The voice it follows.
    VoiceKey key;
    // Position in clip frames.
    double position = 0.0;
    // Set once a non-looping voice has played to its end.
    bool finished = false;
};

} // namespace engine
