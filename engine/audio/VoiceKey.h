#pragma once

#include <cstdint>

namespace engine {

// Names one playing of a clip across frames: the source's instance id and a number the source
// renews on every start or seek, so the audio thread can tell "same voice, keep going" from
// "started again".
struct VoiceKey {
    // Instance id of the source.
    int32_t source = 0;
    // Start number within that source.
    uint32_t serial = 0;

    friend bool operator==(const VoiceKey&, const VoiceKey&) = default;
};

} // namespace engine
