#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixerVoice.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace engine {

class AudioListener;
class AudioSource;
class Engine;

// Once per frame (after LateUpdate) hands the enabled sources' voices, with gains for the active
// listener, to the back end, then moves their playback on by the frame's unscaled time.
class AudioSystem final : public EngineSystem {
public:
    // A system with a silent back end.
    AudioSystem();
    ~AudioSystem() override;

    // The audio system of `engine`, added (with a silent back end) on first use.
    static AudioSystem& Of(Engine& engine);

    // Replaces the back end (null gives a silent one); see MakeDefaultAudioBackend.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The back end in use.
    AudioBackend& backend() const { return *backend_; }
    // Adds a source to the mix (sources do this when enabled).
    void AddSource(AudioSource* source);
    // Adds a listener candidate (listeners do this when enabled).
    void AddListener(AudioListener* listener);

    void PostLateUpdate() override;

private:
    AudioListener* ActiveListener();

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    std::vector<MixerVoice> voices_;
};

} // namespace engine
