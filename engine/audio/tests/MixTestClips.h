#pragma once

#include "engine/assets/AudioClip.h"
#include "engine/audio/MixerVoice.h"
#include "engine/audio/VoiceCursor.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

namespace engine::testing {

// A mono sine of `hz` at `amplitude`, `frames` long at `rate`.
inline std::shared_ptr<AudioClip> SineClip(int rate, float hz, int frames, float amplitude = 1.f) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<size_t>(i)] = amplitude * std::sin(2.f * std::numbers::pi_v<float> * hz * i / rate);
    return std::make_shared<AudioClip>("sine", rate, 1, std::move(s));
}

// A mono clip at a constant `level`.
inline std::shared_ptr<AudioClip> LevelClip(int rate, int frames, float level) {
    return std::make_shared<AudioClip>("level", rate, 1,
                                       std::vector<float>(static_cast<size_t>(frames), level));
}

// A mono clip whose frame i holds i / frames, so the output tells where playback was.
inline std::shared_ptr<AudioClip> RampClip(int rate, int frames) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<size_t>(i)] = static_cast<float>(i) / frames;
    return std::make_shared<AudioClip>("ramp", rate, 1, std::move(s));
}

inline MixerVoice Voice(std::shared_ptr<AudioClip> clip, uint32_t serial = 1, float pitch = 1.f,
                        bool loop = false) {
    MixerVoice v;
    v.clip = std::move(clip);
    v.key = {1, serial};
    v.pitch = pitch;
    v.loop = loop;
    return v;
}

// Root mean square of one channel of interleaved stereo frames [from, to).
inline float Rms(std::span<const float> frames, int channel, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(frames[2 * i + channel]) * frames[2 * i + channel];
    return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.f;
}

} // namespace engine::testing
