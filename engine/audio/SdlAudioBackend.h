#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceExchange.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Plays through SDL's default output device. The device callback mixes on SDL's audio thread
// from the voices the frame last submitted (through a VoiceExchange), so a slow frame never
// stalls the sound and the frame never waits for the device.
class SdlAudioBackend final : public AudioBackend {
    struct OpenKey {};

public:
    // Use Open.
    explicit SdlAudioBackend(OpenKey) {}
    // Opens the default output device at about `preferredRate`; null, with `error` saying why,
    // when there is no usable device.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error, int preferredRate = 48000);
    ~SdlAudioBackend() override;

    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // The device's rate.
    int SampleRate() const override { return exchange_->sampleRate(); }
    // Hands the voices to the audio thread; returns at once.
    void Submit(std::span<const MixerVoice> voices, float seconds) override;

    // Frames the device has been given so far.
    int64_t framesPlayed() const { return exchange_->framesRendered(); }
    // Largest absolute sample the device has been given.
    float peak() const { return exchange_->peak(); }

private:
    std::unique_ptr<VoiceExchange> exchange_;
    uint32_t device_ = 0;
    bool warnedFull_ = false;
};

} // namespace engine
