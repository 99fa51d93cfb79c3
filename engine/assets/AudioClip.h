#pragma once

#include "engine/assets/Asset.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Sound as interleaved float samples in [-1, 1]. Loaded from WAV (PCM 8/16/24/32-bit or 32-bit
// float, any channel count and rate) so that audio can play it. Loading reads and checks the header
// only; the samples are decoded on first access (data()), so clips never played cost no decoding.
// The audio system decodes a clip on the frame thread before the mix reads it.
class AudioClip final : public Asset {
public:
    // A clip from interleaved samples; `channels` and `frequency` must be positive.
    AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);

    // Reads WAV bytes (decoding waits for first use); throws AssetError naming `fileName` and the
    // problem when malformed.
    static AudioClip FromWav(std::string name, std::string_view bytes, const std::string& fileName);

    // Sample rate in Hz.
    int frequency() const { return frequency_; }
    // Channel count (1 mono, 2 stereo).
    int channels() const { return channels_; }
    // Samples per channel (frames), as the mobile engine counts them.
    int samples() const { return frames_; }
    // Length in seconds.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    // Interleaved samples, samples() * channels() of them (decoded on the first call; thread-safe).
    const std::vector<float>& data() const;
    // Whether the samples are decoded yet.
    bool decoded() const;

    // Extensions tried when loading by path.
    static constexpr const char* kExtensions[] = {".wav"};

private:
    struct Pending; // the undecoded samples and the once-only decode
    AudioClip(std::string name, int frequency, int channels, int frames, std::shared_ptr<Pending> pending);

    int frequency_;
    int channels_;
    int frames_;
    std::vector<float> data_;          // clips made from samples
    std::shared_ptr<Pending> pending_; // clips read from WAV; shared by copies, decoded once
};

} // namespace engine
