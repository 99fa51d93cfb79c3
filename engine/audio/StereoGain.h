#pragma once

namespace engine {

// Per-channel gain of one voice in the stereo mix.
struct StereoGain {
    // Gain of the left channel.
    float left = 1.f;
    // Gain of the right channel.
    float right = 1.f;
};

} // namespace engine
