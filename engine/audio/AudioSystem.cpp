/*
 * Connects sources and listeners to a back end. Components add themselves when enabled and stay
 * listed while disabled, so each pass checks their state anew. PostLateUpdate drops destroyed
 * ones, works out the listener pose, gathers voices, submits them and only then advances playback.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ListenerPose.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem() : backend_(std::make_unique<SilentAudioBackend>()) {}
AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (auto* existing = engine.GetSystem<AudioSystem>())
        return *existing;
    return *engine.AddSystem(std::make_unique<AudioSystem>());
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Keeps backend_ non-null, which backend() and PostLateUpdate rely on.
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

void AudioSystem::AddSource(AudioSource* source) {
    // Components call this on every enable; a second entry would be mixed and advanced twice per
    // frame.
    for (const auto& s : sources_)
        if (s.Get() == source)
            return;
    sources_.emplace_back(source);
}

void AudioSystem::AddListener(AudioListener* listener) {
    for (const auto& l : listeners_)
        if (l.Get() == listener)
            return;
    listeners_.emplace_back(listener);
}

AudioListener* AudioSystem::ActiveListener() {
    // The listener added first wins among those enabled, whatever the order in which they were
    // enabled later.
    for (const auto& l : listeners_)
        if (AudioListener* listener = l.Get(); listener && listener->isActiveAndEnabled())
            return listener;
    return nullptr;
}

void AudioSystem::PostLateUpdate() {
    // Only references to objects that are gone are dropped.
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s.Get(); });
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l.Get(); });

    const float seconds = Time::UnscaledDeltaTime();
    ListenerPose pose;
    if (AudioListener* listener = ActiveListener()) {
        pose.position = listener->transform().position();
        pose.right = listener->transform().right();
        pose.present = true;
    }
    // Cleared even if the back end does not listen, so it then gets an empty list instead of last
    // frame's voices.
    voices_.clear();
    if (backend_->Listens())
        for (const auto& ref : sources_) {
            AudioSource* s = ref.Get();
            if (!s || !s->isActiveAndEnabled())
                continue;
            s->CollectVoices(Mixer::SpatialGain(s->Spatial(s->transform().position()), pose), voices_);
        }
    // Positions go to the back end as they were at the start of the frame, then move on.
    backend_->Submit(voices_, seconds);
    // Runs whether or not the back end listens, so clips end on time in silence too. Disabled
    // sources are skipped.
    for (const auto& ref : sources_)
        if (AudioSource* s = ref.Get(); s && s->isActiveAndEnabled())
            s->Advance(seconds);
}

} // namespace engine
