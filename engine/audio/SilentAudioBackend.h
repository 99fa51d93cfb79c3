#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstdint>

namespace engine {

// Headless output: plays nothing but keeps what would have been heard, so tests and headless
// runs can tell sound from silence.
class SilentAudioBackend final : public AudioBackend {
public:
    explicit SilentAudioBackend(int sampleRate = 48000) : sampleRate_(sampleRate) {}

    int SampleRate() const override { return sampleRate_; }
    void Mix(const float* frames, int frameCount) override;

    // Frames received so far.
    int64_t framesMixed() const { return framesMixed_; }
    // Frames in which either channel was not silent.
    int64_t audibleFrames() const { return audibleFrames_; }
    // Largest absolute sample received.
    float peak() const { return peak_; }
    // Largest absolute sample of the last block.
    float lastBlockPeak() const { return lastBlockPeak_; }
    // Forgets what was received.
    void Reset();

private:
    int sampleRate_;
    int64_t framesMixed_ = 0;
    int64_t audibleFrames_ = 0;
    float peak_ = 0.f;
    float lastBlockPeak_ = 0.f;
};

} // namespace engine
