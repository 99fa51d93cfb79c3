#pragma once

namespace engine {

// Where mixed sound goes: the sound card, or nowhere. The audio system hands it interleaved
// stereo float frames once per engine frame.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Output rate in frames per second.
    virtual int SampleRate() const = 0;
    // Takes `frameCount` interleaved stereo frames (2 * frameCount floats, nominally in [-1, 1]).
    virtual void Mix(const float* frames, int frameCount) = 0;
};

} // namespace engine
