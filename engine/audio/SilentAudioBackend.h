#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/VoiceCursor.h"

#include <cstdint>
#include <vector>

namespace engine {

// Output to nowhere. Recording, it mixes each frame's voices on the frame thread and keeps what
// would have been heard, so tests can tell sound from silence; not recording (headless runs), it
// only counts frames and mixes nothing. Play positions belong to the sources and move on either way.
class SilentAudioBackend final : public AudioBackend {
public:
    explicit SilentAudioBackend(int sampleRate = 48000, bool record = true)
        : mixer_(sampleRate), record_(record) {}

    int SampleRate() const override { return mixer_.sampleRate(); }
    // Counts the frame's share of output frames (the fraction carries over); recording, mixes and
    // records them.
    void Submit(std::span<const MixerVoice> voices, float seconds) override;
    // Whether it records (and so needs the voices).
    bool Listens() const override { return record_; }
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
    bool record_ = true;
    double pendingFrames_ = 0.0;
    std::vector<float> block_;
    std::vector<VoiceCursor> cursors_;
    int64_t framesMixed_ = 0;
    int64_t audibleFrames_ = 0;
    float peak_ = 0.f;
    float lastBlockPeak_ = 0.f;
};

} // namespace engine
