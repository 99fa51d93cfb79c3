#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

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

void SilentAudioBackend::Reset() {
    framesMixed_ = 0;
    audibleFrames_ = 0;
    peak_ = 0.f;
    lastBlockPeak_ = 0.f;
}

} // namespace engine
