#pragma once

#include "engine/audio/MixerVoice.h"

#include <span>

namespace engine {

// Where the mix goes: the sound card, or nowhere. The audio system hands it the voices that
// sound, with their gains resolved, once per engine frame; the back end mixes them at its rate.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Output rate in frames per second.
    virtual int SampleRate() const = 0;
    // Takes the voices sounding now and the real time the frame covered. Called on the frame
    // thread; must never wait for an audio thread.
    virtual void Submit(std::span<const MixerVoice> voices, float seconds) = 0;
    // Whether it uses the voices; when not, the audio system skips gathering them and hands it none.
    virtual bool Listens() const { return true; }
};

} // namespace engine
