#pragma once

#include "engine/audio/AudioRolloffMode.h"
#include "engine/audio/ListenerPose.h"
#include "engine/audio/MixerVoice.h"
#include "engine/audio/SpatialSound.h"
#include "engine/audio/StereoGain.h"
#include "engine/audio/VoiceCursor.h"
#include "engine/math/Vector2.h"

#include <span>

namespace engine {

// Mixes voices into interleaved stereo float frames at the output rate. Pure: no threads, no
// devices, no allocation while rendering, so it runs the same in tests and in the device callback.
class Mixer {
public:
    // A mixer producing `sampleRate` frames per second (non-positive rates become 48000).
    explicit Mixer(int sampleRate);

    // Output rate in frames per second.
    int sampleRate() const { return sampleRate_; }

    // Writes `frameCount` stereo frames into `out` (overwriting it): each voice resampled for its
    // pitch and clip rate, scaled by its gains and summed, then clipped to [-1, 1]. Moves each
    // cursor on; `cursors[i]` belongs to `voices[i]` and both spans have the same length.
    void Render(std::span<const MixerVoice> voices, std::span<VoiceCursor> cursors, float* out,
                int frameCount) const;

    // Distance fall-off 0..1 of `mode` at `distance` (the curve is used by Custom only).
    static float Attenuation(AudioRolloffMode mode, float minDistance, float maxDistance,
                             std::span<const Vector2> curve, float distance);
    // Channel gains of `sound` heard from `listener`: 2D part unpanned at full gain, 3D part
    // attenuated and panned with constant power along the listener's right; blended linearly.
    static StereoGain SpatialGain(const SpatialSound& sound, const ListenerPose& listener);

private:
    int sampleRate_;
};

} // namespace engine
