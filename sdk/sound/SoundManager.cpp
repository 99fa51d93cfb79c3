/*
 * Plays named effects and a single music track, with clips looked up in a child
 * SoundResourcesManager created in Awake. The PlayEffect overloads funnel into the one taking a
 * SoundEffectSetup, which reuses or instantiates an element, applies the rate limit and starts the
 * clip. For music, the requested name is kept apart from the name loaded on the source, so a track
 * asked for while music is off can start later. Switches and volumes are read from KXDataManager
 * on each call, not cached here.
 */
#include "sdk/sound/SoundManager.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "sdk/core/KXManager.h"
#include "sdk/storage/KXDataManager.h"

namespace Karvex::Corevane {

namespace {

// Fetched anew on each call. A null result, from a missing manager or configuration, makes
// CanEffects and CanMusic refuse.
const KXConfig* Config() {
    KXManager* kx = KXManager::instance.Get();
    return kx ? kx->kxConfig.get() : nullptr;
}

// Rate limits run on unscaled time so that a paused game (revive offer, ads) still clicks.
float Now() {
    return engine::Time::UnscaledTime();
}

} // namespace

template <class T> T* SoundManager::AddGameObject(const std::string& n) {
    engine::GameObject* child = engine::GameObject::Create(n);
    child->transform().SetParent(&transform(), false);
    return child->AddComponent<T>();
}

void SoundManager::Awake() {
    if (KXManager* kx = kxManager())
        kx->soundManager = this;
    // The clip tables hang on this child, so before Awake has run each effect or music name counts
    // as not found.
    _rc = AddGameObject<SoundResourcesManager>("SoundResourcesManager");
}

engine::AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, float pitch,
                                              engine::Transform* spacialParent, float spacialMaxDistance,
                                              bool loop, const std::string& key, float delta) {
    SoundEffectSetup s;
    s.volume = volume;
    s.pitch = pitch;
    s.spacialParent = spacialParent;
    s.spacialMaxDistance = spacialMaxDistance;
    s.loop = loop;
    s.key = key;
    s.delta = delta;
    return PlayEffect(soundName, s);
}

engine::AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume,
                                              const std::string& key, float delta) {
    return PlayEffect(soundName, volume, 1.f, nullptr, 10.f, false, key, delta);
}

engine::AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, float pitch,
                                              const std::string& key, float delta) {
    return PlayEffect(soundName, volume, pitch, nullptr, 10.f, false, key, delta);
}

// Without this overload a literal key would pick the bool one, since pointer to bool is a standard
// conversion and beats the conversion to std::string. A null key becomes the empty key.
engine::AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, float pitch,
                                              const char* key, float delta) {
    return PlayEffect(soundName, volume, pitch, nullptr, 10.f, false, std::string(key ? key : ""), delta);
}

engine::AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, float pitch,
                                              bool loop, const std::string& key, float delta) {
    return PlayEffect(soundName, volume, pitch, nullptr, 10.f, loop, key, delta);
}

// Returns nullptr if effects are off, the clip is unknown, the element is still within its rate
// limit, or the template is unusable. A caller therefore has to expect nullptr in normal play, not
// just on errors.
engine::AudioSource* SoundManager::PlayEffect(const std::string& soundName, const SoundEffectSetup& setup) {
    // Entries whose element or source is gone are dropped first. The code below relies on this: an
    // entry it finds is dereferenced without another check.
    std::erase_if(_effects, [](const auto& entry) {
        SoundElement* e = entry.second.Get();
        return !e || !e->audioSource;
    });
    if (!CanEffects())
        return nullptr;
    SoundResourcesManager* rc = _rc.Get();
    // The default iterator merely gives both branches one type; the next line tests rc first, so
    // it is never compared.
    auto clipIt = rc ? rc->effects.find(soundName) : decltype(rc->effects)::iterator{};
    if (!rc || clipIt == rc->effects.end()) {
        engine::Log::Error("[SOUNDMANAGER] EFFECT NOT FOUND " + soundName);
        return nullptr;
    }
    // With an empty key this is the bare sound name, which is what StopEffect, PauseEffect,
    // UnPauseEffect and GetEffectAudioSource look up; an effect played with a key is not found
    // under its name alone.
    const std::string elementKey = soundName + setup.key;
    SoundElement* element = nullptr;
    if (auto it = _effects.find(elementKey); it != _effects.end()) {
        element = it->second.Get();
        // With delta 0.03, a play at 10.00 sets the limit to 10.03: a call at 10.02 is dropped,
        // one at 10.03 plays.
        if (Now() < element->time)
            return nullptr;
    } else {
        if (!pfSoundElement || !pfSoundElement->root()) {
            engine::Log::Error("[SOUNDMANAGER] no sound element template");
            return nullptr;
        }
        engine::GameObject* go = engine::Instantiate(*pfSoundElement->root(), &transform());
        element = go ? go->GetComponent<SoundElement>() : nullptr;
        if (!element || !element->audioSource) {
            engine::Log::Error(
                "[SOUNDMANAGER] the sound element template has no SoundElement with an AudioSource");
            // The unusable instance is removed at once instead of staying behind as a child on
            // each failed call.
            engine::DestroyImmediate(go);
            return nullptr;
        }
        go->SetName("AudioSourceEffects-" + soundName);
        // An element moved under a spacialParent can be destroyed with that parent or outlive this
        // manager. The handler removes the map entry in the first case, and the Ref yields null in
        // the second.
        engine::Ref<SoundManager> self(this);
        element->onDestroyAction.Add([self, elementKey]() {
            if (SoundManager* m = self.Get())
                m->_effects.erase(elementKey);
        });
        // Stored only after the checks have passed, so a failed instantiation is tried afresh on
        // the next call.
        _effects[elementKey] = element;
    }
    // Set for new and reused elements alike; a rejected call returns earlier and so does not
    // prolong the limit.
    element->time = Now() + setup.delta;
    engine::AudioSource* source = element->audioSource.Get();
    // The player's volume is applied at this moment, for example 0.5 * 0.8 = 0.4. SetEffectsVolume
    // only stores its value, so a sound already running keeps the old level until its next play.
    source->volume = setup.volume * GetEffectsVolume();
    source->pitch = setup.pitch;
    // The source itself moves under the parent, at its origin, so the sound follows that object.
    if (setup.spacialParent) {
        source->transform().SetParent(setup.spacialParent, false);
        source->transform().SetLocalPosition(engine::Vector3::Zero());
        source->maxDistance = setup.spacialMaxDistance;
        source->spatialBlend = 1.f;
        source->rolloffMode = engine::AudioRolloffMode::Custom;
    }
    // A loop needs the clip and the loop flag on the source, because PauseEffect and UnPauseEffect
    // accept only a source whose loop flag is set.
    if (setup.loop) {
        source->clip = clipIt->second;
        source->loop = true;
        source->Play();
    } else {
        source->PlayOneShot(clipIt->second);
    }
    return source;
}

void SoundManager::StopEffect(const std::string& soundName) {
    auto it = _effects.find(soundName);
    // The second test covers an element that was destroyed while its entry is still in the map.
    if (it == _effects.end() || !it->second) {
        engine::Log::Error("[SOUNDMANAGER] EFFECT NOT FOUND " + soundName);
        return;
    }
    if (engine::AudioSource* s = it->second->audioSource.Get())
        s->Stop();
}

void SoundManager::PauseEffect(const std::string& soundName) {
    auto it = _effects.find(soundName);
    // An unknown name is ignored silently here, whereas a source that exists but does not loop is
    // logged.
    if (it == _effects.end() || !it->second)
        return;
    engine::AudioSource* s = it->second->audioSource.Get();
    if (s && s->loop)
        s->Pause();
    else
        engine::Log::Error("[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING " + soundName);
}

void SoundManager::UnPauseEffect(const std::string& soundName) {
    auto it = _effects.find(soundName);
    if (it == _effects.end() || !it->second)
        return;
    engine::AudioSource* s = it->second->audioSource.Get();
    if (s && s->loop)
        s->UnPause();
    else
        engine::Log::Error("[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING " + soundName);
}

engine::AudioSource* SoundManager::GetEffectAudioSource(const std::string& soundName) {
    auto it = _effects.find(soundName);
    if (it == _effects.end() || !it->second) {
        engine::Log::Error("[SOUNDMANAGER] EFFECT NOT FOUND " + soundName);
        return nullptr;
    }
    return it->second->audioSource.Get();
}

// Requires that Awake has run, because _rc is used without a check.
std::shared_ptr<engine::AudioClip> SoundManager::GetEffectAudioClip(const std::string& soundName) const {
    return _rc->effects.at(soundName);
}

std::shared_ptr<engine::AudioClip> SoundManager::GetMusicAudioClip(const std::string& soundName) const {
    return _rc->musics.at(soundName);
}

// A stored volume of 0 counts as off, so no element is created or rate-limited for an inaudible
// effect.
bool SoundManager::CanEffects() const {
    const KXConfig* c = Config();
    return c && c->SoundEffect && AreEffectsEnabled() && GetEffectsVolume() > 0.f;
}

bool SoundManager::AreEffectsEnabled() const {
    return KXDataManager::GetSoundEffect();
}
float SoundManager::GetEffectsVolume() const {
    return KXDataManager::GetSoundEffectVolume();
}
void SoundManager::EnableEffects(bool on) {
    KXDataManager::SetSoundEffect(on);
}
void SoundManager::SetEffectsVolume(float volume) {
    KXDataManager::SetSoundEffectVolume(volume);
}
void SoundManager::ToggleEffects() {
    KXDataManager::SetSoundEffect(!KXDataManager::GetSoundEffect());
}

bool SoundManager::CanMusic() const {
    const KXConfig* c = Config();
    return c && c->SoundMusic && IsMusicEnabled() && GetMusicVolume() > 0.f;
}

bool SoundManager::IsMusicEnabled() const {
    return KXDataManager::GetSoundMusic();
}
float SoundManager::GetMusicVolume() const {
    return KXDataManager::GetSoundMusicVolume();
}

// There is one music source, so a new track replaces the current one. Playing the track that is
// already running starts it again; ResumeRequestedMusic is the path that avoids this.
void SoundManager::PlayMusic(const std::string& musicName, float volume) {
    if (!CanMusic()) {
        // Remembered, so that switching music on later starts this track.
        _requestedMusic = musicName;
        _targetMusicVolume = volume;
        return;
    }
    // Created on the first play that is allowed, then reused for each later track.
    if (!_audioSourceMusics) {
        engine::GameObject* go = engine::GameObject::Create("AudioSourceMusics");
        go->transform().SetParent(&transform(), false);
        engine::AudioSource* source = go->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->loop = true;
        _audioSourceMusics = source;
    }
    _targetMusicVolume = volume;
    SoundResourcesManager* rc = _rc.Get();
    auto it = rc ? rc->musics.find(musicName) : decltype(rc->musics)::iterator{};
    // An unknown name leaves the requested name and the loaded clip as they were, so the current
    // track plays on.
    if (!rc || it == rc->musics.end()) {
        engine::Log::Error("[SOUNDMANAGER] MUSIC NOT FOUND " + musicName);
        return;
    }
    _requestedMusic = musicName;
    _sourceMusic = musicName;
    engine::AudioSource* source = _audioSourceMusics.Get();
    source->clip = it->second;
    // A negative volume stores nothing and only recomputes the source's level, say 0.5 * 0.8 =
    // 0.4. It also skips the resume step, which would otherwise lead back into this method.
    SetMusicVolume(-1.f);
    source->Play();
}

// Brings the source in line with _requestedMusic without restarting a track that is already
// running. After StopMusic the name is empty and nothing happens.
void SoundManager::ResumeRequestedMusic() {
    if (_requestedMusic.empty() || !CanMusic())
        return;
    engine::AudioSource* source = _audioSourceMusics.Get();
    // By table key: a clip may be registered under a key that is not its own name.
    if (source && source->clip && _sourceMusic == _requestedMusic) {
        // A paused track continues where it was; a stopped one starts from its beginning.
        if (!source->isPlaying())
            source->isPaused() ? source->UnPause() : source->Play();
        return;
    }
    // Reached when the wanted track is not the loaded one, as after a PlayMusic made while music
    // was off. CanMusic has just passed, so the call does not merely store the request again.
    PlayMusic(_requestedMusic, _targetMusicVolume);
}

void SoundManager::PauseMusic() {
    if (engine::AudioSource* s = _audioSourceMusics.Get())
        s->Pause();
}

void SoundManager::UnPauseMusic() {
    engine::AudioSource* s = _audioSourceMusics.Get();
    // Checked so that a general resume, such as after a pause in the game, cannot bring back music
    // the player has switched off.
    if (s && CanMusic())
        s->UnPause();
}

void SoundManager::StopMusic() {
    if (engine::AudioSource* s = _audioSourceMusics.Get()) {
        s->Stop();
        s->clip = nullptr;
    }
    // Both names are cleared, otherwise switching music on later would start the stopped track
    // again.
    _requestedMusic.clear();
    _sourceMusic.clear();
}

void SoundManager::EnableMusic(bool on) {
    // Stored first, because ResumeRequestedMusic asks CanMusic, which reads this switch.
    KXDataManager::SetSoundMusic(on);
    if (on)
        ResumeRequestedMusic();
}

void SoundManager::SetMusicVolume(float volume) {
    // Zero is stored like other levels and silences the source without pausing it; only negative
    // values leave the stored volume alone.
    if (volume >= 0.f)
        KXDataManager::SetSoundMusicVolume(volume);
    if (engine::AudioSource* s = _audioSourceMusics.Get())
        s->volume = _targetMusicVolume * GetMusicVolume();
    // Raising the volume from 0 makes CanMusic true again, so a track requested while it was 0
    // starts here.
    if (volume > 0.f)
        ResumeRequestedMusic();
}

void SoundManager::ToggleMusic() {
    KXDataManager::SetSoundMusic(!IsMusicEnabled());
    CheckStartStopMusic();
}

void SoundManager::CheckStartStopMusic() {
    engine::AudioSource* s = _audioSourceMusics.Get();
    if (IsMusicEnabled()) {
        // The loaded track is resumed first; the call below then leaves it running, or replaces it
        // if another one was requested while music was off.
        if (s)
            s->UnPause();
        ResumeRequestedMusic();
    } else if (s) {
        // Paused rather than stopped, so clip, position and requested name survive until music is
        // switched on again.
        s->Pause();
    }
}

void SoundManager::Register(engine::TypeRegistry& r) {
    // Each sound is played by an instance of this template.
    r.Component<SoundManager>("SoundManager")
        .Field("pfSoundElement", &SoundManager::pfSoundElement)
        .Required();
}

} // namespace Karvex::Corevane
