#include "engine/audio/SdlAudioBackend.h"

#include "engine/core/Log.h"
#include "engine/core/SdlLibrary.h"

#include <SDL.h>

namespace engine {

namespace {

void FillDevice(void* userdata, Uint8* stream, int len) {
    auto* exchange = static_cast<VoiceExchange*>(userdata);
    exchange->Render(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error, int preferredRate) {
    const SdlLibrary* sdl = SdlLibrary::Load(error);
    if (!sdl)
        return nullptr;
    if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = sdl->GetError();
        return nullptr;
    }
    auto backend = std::make_unique<SdlAudioBackend>(OpenKey{});
    backend->exchange_ = std::make_unique<VoiceExchange>(preferredRate);

    SDL_AudioSpec want{};
    want.freq = preferredRate > 0 ? preferredRate : 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &FillDevice;
    want.userdata = backend->exchange_.get();
    SDL_AudioSpec got{};
    // SDL converts format and channel count for us; only the rate is taken as the device likes.
    const SDL_AudioDeviceID device =
        sdl->OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        error = sdl->GetError();
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    backend->device_ = device;
    // The device opens paused, so the callback cannot yet be reading the rate.
    backend->exchange_->SetSampleRate(got.freq);
    sdl->PauseAudioDevice(device, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    std::string error;
    const SdlLibrary* sdl = SdlLibrary::Load(error); // loaded already: the device is open
    if (device_ != 0 && sdl) {
        // Returns once the callback has finished, so the exchange outlives it.
        sdl->CloseAudioDevice(device_);
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::Submit(std::span<const MixerVoice> voices, float /*seconds*/) {
    if (!exchange_->Publish(voices) && !warnedFull_) {
        warnedFull_ = true;
        Log::Warning("Audio: more than " + std::to_string(VoiceExchange::kMaxVoices) +
                     " voices at once; the extra ones are not heard");
    }
}

} // namespace engine
