/*
 * Keeps the playback state of one main voice and a list of one-shots, and turns it into mixer
 * voices. Each frame the audio system calls CollectVoices for a back end that listens, then
 * Advance, which moves positions on and drops what ended. Each start or seek takes a new serial
 * from one counter shared by both kinds of voice, which tells the mixer to restart its cursor. The
 * pause flag covers the whole source.
 */
#include "engine/audio/AudioSource.h"

#include "engine/assets/Reflection.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Moves `voice` on by `seconds`; returns false once a non-looping voice ended.
bool AdvanceVoice(AudioVoice& voice, bool looping, float pitch, float seconds) {
    // A voice without a clip or with an empty one counts as ended, even when looping, which also
    // keeps fmod below from dividing by zero.
    const int frames = voice.clip ? voice.clip->samples() : 0;
    if (frames <= 0)
        return false;
    // Half a second at 48000 Hz and pitch 2 moves on 48000 frames. A negative pitch counts as 0,
    // so the voice stands still and does not end.
    voice.position += static_cast<double>(seconds) * voice.clip->frequency() * std::max(pitch, 0.f);
    if (voice.position >= frames) {
        if (!looping)
            return false;
        // Keeps the overshoot and copes with several passes in one step: position 250 in a clip of
        // 100 frames becomes 50.
        voice.position = std::fmod(voice.position, static_cast<double>(frames));
    }
    return true;
}

} // namespace

void AudioSource::Play() {
    paused_ = false;
    // The voice holds its own pointer, so assigning another clip to the source has no effect on
    // playback until the next Play.
    main_.clip = clip;
    main_.position = 0.0;
    main_.volumeScale = 1.f;
    main_.playing = clip != nullptr;
    main_.serial = ++nextSerial_;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot)
        return;
    // Resumes a paused main clip as well, since both share the flag.
    paused_ = false;
    AudioVoice v;
    v.clip = std::move(oneShot);
    v.volumeScale = volumeScale;
    v.playing = true;
    v.serial = ++nextSerial_;
    oneShots_.push_back(std::move(v));
}

void AudioSource::Pause() {
    paused_ = true;
}
void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::Stop() {
    // The voice keeps its clip, so time() then gives 0 and SetTime still works.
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
    if (!main_.clip)
        return;
    const double frames = main_.clip->samples();
    const double at = static_cast<double>(seconds) * main_.clip->frequency();
    // Infinite or NaN input goes to the start. The very end is allowed; the next Advance then ends
    // the clip or wraps it around.
    main_.position = std::isfinite(at) ? std::clamp(at, 0.0, frames) : 0.0;
    main_.serial = ++nextSerial_;
}

int AudioSource::oneShotCount() const {
    return static_cast<int>(oneShots_.size());
}

float AudioSource::GainAt(float distance) const {
    if (mute)
        return 0.f;
    const float attenuation =
        Mixer::Attenuation(rolloffMode, minDistance, maxDistance, customRolloff, distance);
    const float blend = std::clamp(spatialBlend, 0.f, 1.f);
    // Blends between no fall-off and full fall-off: volume 0.8, blend 0.5 and attenuation 0.5 give
    // 0.8 * (0.5 + 0.25) = 0.6.
    return std::max(volume, 0.f) * ((1.f - blend) + blend * attenuation);
}

SpatialSound AudioSource::Spatial(Vector3 position) const {
    SpatialSound s;
    s.volume = mute ? 0.f : volume;
    s.spatialBlend = spatialBlend;
    s.minDistance = minDistance;
    s.maxDistance = maxDistance;
    s.rolloffMode = rolloffMode;
    s.customRolloff = customRolloff;
    s.position = position;
    return s;
}

void AudioSource::CollectVoices(StereoGain gain, std::vector<MixerVoice>& out) const {
    auto add = [&](const AudioVoice& v, bool looping) {
        if (v.clip)
            v.clip->data(); // decoded here, on the frame thread, never by the mix
        MixerVoice m;
        m.clip = v.clip;
        // Serials count per source, so the instance ID is needed to keep voices of different
        // sources apart.
        m.key = {GetInstanceID(), v.serial};
        m.position = v.position;
        m.pitch = pitch;
        m.gain = {gain.left * v.volumeScale, gain.right * v.volumeScale};
        m.loop = looping;
        m.paused = paused_;
        out.push_back(std::move(m));
    };
    if (main_.playing && main_.clip)
        add(main_, loop);
    for (const auto& v : oneShots_)
        add(v, false);
}

void AudioSource::Advance(float seconds) {
    if (paused_)
        return;
    if (main_.playing)
        main_.playing = AdvanceVoice(main_, loop, pitch, seconds);
    for (auto& v : oneShots_)
        v.playing = AdvanceVoice(v, false, pitch, seconds);
    // Ended one-shots are removed after the loop, so the vector does not change while it is
    // walked.
    std::erase_if(oneShots_, [](const AudioVoice& v) { return !v.playing; });
}

void AudioSource::OnEnable() {
    // Runs on each enable; AddSource ignores a source it already holds.
    if (Engine* e = Engine::Current())
        AudioSystem::Of(*e).AddSource(this);
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Register(TypeRegistry& r) {
    r.Component<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("rolloffMode", &AudioSource::rolloffMode)
        .Field("customRolloff", &AudioSource::customRolloff);
}

} // namespace engine
