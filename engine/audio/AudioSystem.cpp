#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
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
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

void AudioSystem::AddSource(AudioSource* source) {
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
    for (const auto& l : listeners_)
        if (AudioListener* listener = l.Get(); listener && listener->isActiveAndEnabled())
            return listener;
    return nullptr;
}

void AudioSystem::PostLateUpdate() {
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s.Get(); });
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l.Get(); });

    const float seconds = Time::UnscaledDeltaTime();
    const int rate = backend_->SampleRate();
    pendingFrames_ += static_cast<double>(seconds) * rate;
    const int frames = static_cast<int>(pendingFrames_);
    pendingFrames_ -= frames;
    buffer_.assign(static_cast<size_t>(frames) * 2, 0.f);

    AudioListener* listener = ActiveListener();
    // Copy: a source may be destroyed by nothing here, but keep the loop independent of additions.
    const auto sources = sources_;
    for (const auto& ref : sources) {
        AudioSource* s = ref.Get();
        if (!s || !s->isActiveAndEnabled() || !s->isPlaying())
            continue;
        const float distance =
            listener ? Vector3::Distance(listener->transform().position(), s->transform().position()) : 0.f;
        s->Render(seconds, s->GainAt(distance), buffer_.data(), frames, rate);
    }
    if (frames > 0)
        backend_->Mix(buffer_.data(), frames);
}

} // namespace engine
