#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/VoiceCursor.h"

#include <cstdint>
#include <vector>

namespace engine {

// Headless output: mixes each frame's voices on the frame thread and keeps what would have been
// heard, so tests and headless runs can tell sound from silence.
class SilentAudioBackend final : public AudioBackend {
public:
    explicit SilentAudioBackend(int sampleRate = 48000) : mixer_(sampleRate) {}

    int SampleRate() const override { return mixer_.sampleRate(); }
    // Mixes the frame's share of output frames (the fraction carries over) and records them.
    void Submit(std::span<const MixerVoice> voices, float seconds) override;
    // Records `frameCount` interleaved stereo frames as heard.
    void Mix(const float* frames, int frameCount);

    // Frames received so far.
    int64_t framesMixed() const { return framesMixed_; }
    // Frames in which either channel was not silent.
    int64_t audibleFrames() const { return audibleFrames_; }
    // Largest absolute sample received.
    float peak() const { return peak_; }
    // Largest absolute sample of the last block.
    float lastBlockPeak() const { return lastBlockPeak_; }
    // The last block mixed by Submit, interleaved stereo.
    const std::vector<float>& lastBlock() const { return block_; }
    // Forgets what was received.
    void Reset();

private:
    Mixer mixer_;
    double pendingFrames_ = 0.0;
    std::vector<float> block_;
    std::vector<VoiceCursor> cursors_;
    int64_t framesMixed_ = 0;
    int64_t audibleFrames_ = 0;
    float peak_ = 0.f;
    float lastBlockPeak_ = 0.f;
};

} // namespace engine
