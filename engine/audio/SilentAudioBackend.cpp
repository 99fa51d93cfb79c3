/*
 * Turns elapsed seconds into whole output frames and, when recording, mixes them into a block
 * whose levels Mix adds to the running counts and peaks.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SilentAudioBackend::Submit(std::span<const MixerVoice> voices, float seconds) {
    if (std::isfinite(seconds) && seconds > 0.f)
        pendingFrames_ += static_cast<double>(seconds) * mixer_.sampleRate();
    // Truncation keeps the remainder for the next call: 484.8 pending frames yield 484 now and
    // carry 0.8, so the total does not drift.
    const int frames = static_cast<int>(pendingFrames_);
    pendingFrames_ -= frames;
    if (!record_) {
        framesMixed_ += std::max(frames, 0);
        return;
    }
    block_.assign(static_cast<size_t>(frames) * 2, 0.f);
    if (frames <= 0)
        return;
    // The sources own the play positions; these cursors only live for this block.
    cursors_.clear();
    for (const auto& v : voices)
        cursors_.push_back({v.key, v.position, false});
    mixer_.Render(voices, cursors_, block_.data(), frames);
    Mix(block_.data(), frames);
}

void SilentAudioBackend::Mix(const float* frames, int frameCount) {
    float blockPeak = 0.f;
    for (int i = 0; i < frameCount; ++i) {
        const float l = std::fabs(frames[2 * i]);
        const float r = std::fabs(frames[2 * i + 1]);
        const float m = std::max(l, r);
        if (m > 1e-6f)
            ++audibleFrames_;
        blockPeak = std::max(blockPeak, m);
    }
    framesMixed_ += frameCount;
    lastBlockPeak_ = blockPeak;
    peak_ = std::max(peak_, blockPeak);
}

// The carried fraction and the last block are kept, so timing goes on undisturbed.
void SilentAudioBackend::Reset() {
    framesMixed_ = 0;
    audibleFrames_ = 0;
    peak_ = 0.f;
    lastBlockPeak_ = 0.f;
}

} // namespace engine
