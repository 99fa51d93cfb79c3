#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Adds `voice` into `out` and moves it on; returns false once a non-looping voice ended.
bool RenderVoice(AudioVoice& voice, bool looping, float pitch, float seconds, float gain, float* out,
                 int frameCount) {
    const AudioClip& clip = *voice.clip;
    const int frames = clip.samples();
    if (frames <= 0)
        return false;
    const int channels = clip.channels();
    const auto& data = clip.data();
    const double step = seconds * clip.frequency() * std::max(pitch, 0.f);
    const double perOut = frameCount > 0 ? step / frameCount : 0.0;
    double pos = voice.position;
    for (int i = 0; i < frameCount; ++i) {
        if (pos >= frames) {
            if (!looping)
                break;
            pos = std::fmod(pos, static_cast<double>(frames));
        }
        const int a = static_cast<int>(pos);
        const int b = (a + 1 < frames) ? a + 1 : (looping ? 0 : a);
        const float t = static_cast<float>(pos - a);
        const float la = data[static_cast<size_t>(a * channels)];
        const float lb = data[static_cast<size_t>(b * channels)];
        const float ra = channels > 1 ? data[static_cast<size_t>(a * channels + 1)] : la;
        const float rb = channels > 1 ? data[static_cast<size_t>(b * channels + 1)] : lb;
        out[2 * i] += gain * (la + (lb - la) * t);
        out[2 * i + 1] += gain * (ra + (rb - ra) * t);
        pos += perOut;
    }
    voice.position += step;
    if (voice.position >= frames) {
        if (!looping)
            return false;
        voice.position = std::fmod(voice.position, static_cast<double>(frames));
    }
    return true;
}

} // namespace

AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other), clip(other.clip), volume(other.volume), pitch(other.pitch), loop(other.loop),
      mute(other.mute), playOnAwake(other.playOnAwake), spatialBlend(other.spatialBlend),
      minDistance(other.minDistance), maxDistance(other.maxDistance), rolloffMode(other.rolloffMode),
      customRolloff(other.customRolloff) {}

void AudioSource::Play() {
    paused_ = false;
    main_.clip = clip;
    main_.position = 0.0;
    main_.volumeScale = 1.f;
    main_.playing = clip != nullptr;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot)
        return;
    paused_ = false;
    AudioVoice v;
    v.clip = std::move(oneShot);
    v.volumeScale = volumeScale;
    v.playing = true;
    oneShots_.push_back(std::move(v));
}

void AudioSource::Pause() {
    paused_ = true;
}
void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::Stop() {
    main_.playing = false;
    main_.position = 0.0;
    oneShots_.clear();
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    return !paused_ && (main_.playing || !oneShots_.empty());
}

float AudioSource::time() const {
    if (!main_.clip)
        return 0.f;
    return static_cast<float>(main_.position / main_.clip->frequency());
}

void AudioSource::SetTime(float seconds) {
    if (main_.clip)
        main_.position = std::clamp(static_cast<double>(seconds) * main_.clip->frequency(), 0.0,
                                    static_cast<double>(main_.clip->samples()));
}

int AudioSource::oneShotCount() const {
    return static_cast<int>(oneShots_.size());
}

float AudioSource::GainAt(float distance) const {
    if (mute)
        return 0.f;
    float attenuation = 1.f;
    const float d = std::max(distance, 0.f);
    switch (rolloffMode) {
    case AudioRolloffMode::Logarithmic:
        attenuation = d <= minDistance ? 1.f : minDistance / std::min(d, std::max(maxDistance, minDistance));
        break;
    case AudioRolloffMode::Linear:
        if (d <= minDistance)
            attenuation = 1.f;
        else if (d >= maxDistance || maxDistance <= minDistance)
            attenuation = 0.f;
        else
            attenuation = 1.f - (d - minDistance) / (maxDistance - minDistance);
        break;
    case AudioRolloffMode::Custom: {
        const float x = maxDistance > 0.f ? std::clamp(d / maxDistance, 0.f, 1.f) : 1.f;
        if (customRolloff.empty())
            attenuation = 1.f;
        else if (x <= customRolloff.front().x)
            attenuation = customRolloff.front().y;
        else if (x >= customRolloff.back().x)
            attenuation = customRolloff.back().y;
        else
            for (size_t i = 1; i < customRolloff.size(); ++i)
                if (x <= customRolloff[i].x) {
                    const Vector2 a = customRolloff[i - 1], b = customRolloff[i];
                    const float span = b.x - a.x;
                    attenuation = span > 0.f ? a.y + (b.y - a.y) * (x - a.x) / span : b.y;
                    break;
                }
        break;
    }
    }
    const float blend = std::clamp(spatialBlend, 0.f, 1.f);
    return std::max(volume, 0.f) * ((1.f - blend) + blend * attenuation);
}

void AudioSource::Render(float seconds, float gain, float* out, int frameCount, int /*sampleRate*/) {
    if (paused_)
        return;
    if (main_.playing && main_.clip)
        main_.playing = RenderVoice(main_, loop, pitch, seconds, gain, out, frameCount);
    for (auto& v : oneShots_)
        v.playing = RenderVoice(v, false, pitch, seconds, gain * v.volumeScale, out, frameCount);
    std::erase_if(oneShots_, [](const AudioVoice& v) { return !v.playing; });
}

void AudioSource::OnEnable() {
    if (Engine* e = Engine::Current())
        AudioSystem::Of(*e).AddSource(this);
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

} // namespace engine
