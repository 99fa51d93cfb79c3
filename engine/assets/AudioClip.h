#pragma once

#include "engine/assets/Asset.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decoded sound: interleaved float samples in [-1, 1]. Loaded from WAV (PCM 8/16-bit or 32-bit
// float, any channel count and rate) so that audio can play it.
class AudioClip final : public Asset {
public:
    // A clip from interleaved samples; `channels` and `frequency` must be positive.
    AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);

    // Decodes WAV bytes; throws AssetError naming `fileName` and the problem when malformed.
    static AudioClip FromWav(std::string name, std::string_view bytes, const std::string& fileName);

    // Sample rate in Hz.
    int frequency() const { return frequency_; }
    // Channel count (1 mono, 2 stereo).
    int channels() const { return channels_; }
    // Samples per channel (frames), as the mobile engine counts them.
    int samples() const { return static_cast<int>(data_.size() / static_cast<size_t>(channels_)); }
    // Length in seconds.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    // Interleaved samples, samples() * channels() of them.
    const std::vector<float>& data() const { return data_; }

    // Extensions tried when loading by path.
    static constexpr const char* kExtensions[] = {".wav"};

private:
    int frequency_;
    int channels_;
    std::vector<float> data_;
};

} // namespace engine
