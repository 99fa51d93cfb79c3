/*
 * Passes voice lists between two threads by swapping slot indices through one atomic. Publish
 * fills the back slot and trades it for the middle one; Render first trades its front slot for the
 * middle if that is fresh, then mixes. Each slot index is held by exactly one of back_, middle_
 * and front_, so neither thread touches a list the other is using.
 */
#include "engine/audio/VoiceExchange.h"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceExchange::VoiceExchange(int sampleRate) : mixer_(sampleRate) {
    for (auto& slot : slots_)
        slot.reserve(kMaxVoices);
    cursors_.reserve(kMaxVoices);
    spare_.reserve(kMaxVoices);
}

bool VoiceExchange::Publish(std::span<const MixerVoice> voices) {
    const size_t n = std::min(voices.size(), kMaxVoices);
    // Within the reserved capacity: no allocation, and the old clips are released here, on the
    // frame thread, never on the audio thread.
    slots_[back_].assign(voices.begin(), voices.begin() + static_cast<std::ptrdiff_t>(n));
    // From the starting state, back 0 and middle 1 become middle 4 (slot 0, fresh) and back 1; the
    // mask strips the flag.
    back_ = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel) & 3;
    return n == voices.size();
}

void VoiceExchange::TakeLatest() {
    // Without fresh voices a swap would bring back an older list.
    if (!(middle_.load(std::memory_order_acquire) & kFresh))
        return;
    front_ = middle_.exchange(front_, std::memory_order_acq_rel) & 3;
    const auto& voices = slots_[front_];
    // Cursors are rebuilt in voice order because the mixer pairs them by index; those of vanished
    // voices drop out.
    spare_.clear();
    for (size_t i = 0; i < voices.size(); ++i) {
        const VoiceKey key = voices[i].key;
        // Usually the same voices come in the same order.
        const VoiceCursor* known = i < cursors_.size() && cursors_[i].key == key ? &cursors_[i] : nullptr;
        if (!known) {
            auto it = std::find_if(cursors_.begin(), cursors_.end(),
                                   [&](const VoiceCursor& c) { return c.key == key; });
            known = it != cursors_.end() ? &*it : nullptr;
        }
        spare_.push_back(known ? *known : VoiceCursor{key, voices[i].position, false});
    }
    cursors_.swap(spare_);
}

void VoiceExchange::Render(float* out, int frameCount) {
    TakeLatest();
    mixer_.Render(slots_[front_], cursors_, out, frameCount);
    float blockPeak = 0.f;
    for (int i = 0; i < frameCount * 2; ++i)
        blockPeak = std::max(blockPeak, std::fabs(out[i]));
    if (blockPeak > peak_.load(std::memory_order_relaxed))
        peak_.store(blockPeak, std::memory_order_relaxed);
    framesRendered_.fetch_add(frameCount, std::memory_order_relaxed);
}

} // namespace engine
