#pragma once

#include "engine/audio/Mixer.h"
#include "engine/audio/MixerVoice.h"
#include "engine/audio/VoiceCursor.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Hands the frame's voices to the audio thread without either side waiting: a triple buffer of
// preallocated voice lists. The audio thread keeps its own play cursors, matched by voice key, so
// a voice sent again each frame plays on smoothly while a new start or seek begins afresh.
// One thread publishes, one thread renders.
class VoiceExchange {
public:
    // Voices heard at once; more are left out of the mix.
    static constexpr size_t kMaxVoices = 256;

    // An exchange mixing at `sampleRate`.
    explicit VoiceExchange(int sampleRate);

    // Changes the output rate; only before rendering starts.
    void SetSampleRate(int sampleRate) { mixer_ = Mixer(sampleRate); }
    // Output rate in frames per second.
    int sampleRate() const { return mixer_.sampleRate(); }

    // Frame thread: makes `voices` the ones the audio thread plays. Returns false when some were
    // left out because there were more than kMaxVoices.
    bool Publish(std::span<const MixerVoice> voices);
    // Audio thread: writes `frameCount` stereo frames of the latest published voices. Never
    // allocates and never waits.
    void Render(float* out, int frameCount);

    // Frames rendered so far (any thread).
    int64_t framesRendered() const { return framesRendered_.load(std::memory_order_relaxed); }
    // Largest absolute sample rendered so far (any thread).
    float peak() const { return peak_.load(std::memory_order_relaxed); }

private:
    void TakeLatest();

    static constexpr int kFresh = 4;

    Mixer mixer_;
    std::array<std::vector<MixerVoice>, 3> slots_;
    // Index of the slot between writer and reader, with kFresh set when it holds unread voices.
    std::atomic<int> middle_{1};
    int back_ = 0;  // writer's slot
    int front_ = 2; // reader's slot
    std::vector<VoiceCursor> cursors_;
    std::vector<VoiceCursor> spare_;
    std::atomic<int64_t> framesRendered_{0};
    std::atomic<float> peak_{0.f};
};

} // namespace engine
