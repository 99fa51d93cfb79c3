#pragma once

#include "engine/assets/Prefab.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "sdk/core/BaseManager.h"
#include "sdk/sound/SoundEffectSetup.h"
#include "sdk/sound/SoundElement.h"
#include "sdk/sound/SoundResourcesManager.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// Plays the game's named effects on pooled elements (one per name and caller key, rate-limited)
// and its one music track. Effects and music obey the configuration, the persisted switches and
// the persisted volumes. Returned sources are valid for the current call only.
class SoundManager final : public BaseManager {
public:
    static constexpr int kExecutionOrder = -12;

    // The effect element template (set on the manager template).
    std::shared_ptr<engine::Prefab> pfSoundElement;

    // Full form; nullptr when nothing was played.
    engine::AudioSource* PlayEffect(const std::string& soundName, float volume, float pitch,
                                    engine::Transform* spacialParent, float spacialMaxDistance,
                                    bool loop = false, const std::string& key = "", float delta = 0.03f);
    engine::AudioSource* PlayEffect(const std::string& soundName, float volume = 1.f,
                                    const std::string& key = "", float delta = 0.03f);
    engine::AudioSource* PlayEffect(const std::string& soundName, float volume, float pitch,
                                    const std::string& key = "", float delta = 0.03f);
    // A literal key must not turn into the loop flag.
    engine::AudioSource* PlayEffect(const std::string& soundName, float volume, float pitch, const char* key,
                                    float delta = 0.03f);
    engine::AudioSource* PlayEffect(const std::string& soundName, float volume, float pitch, bool loop,
                                    const std::string& key = "", float delta = 0.03f);
    // Runs the play algorithm for one request.
    engine::AudioSource* PlayEffect(const std::string& soundName, const SoundEffectSetup& setup);

    // Stops the effect played with the empty key.
    void StopEffect(const std::string& soundName);
    // Pauses a looping effect.
    void PauseEffect(const std::string& soundName);
    // Resumes a looping effect.
    void UnPauseEffect(const std::string& soundName);
    // The source of the effect played with the empty key, or nullptr (logged).
    engine::AudioSource* GetEffectAudioSource(const std::string& soundName);
    // The effect clip of that name; throws std::out_of_range when there is none.
    std::shared_ptr<engine::AudioClip> GetEffectAudioClip(const std::string& soundName) const;
    // The music clip of that name; throws std::out_of_range when there is none.
    std::shared_ptr<engine::AudioClip> GetMusicAudioClip(const std::string& soundName) const;
    // Configuration, switch and volume all allow effects.
    bool CanEffects() const;
    // The persisted effects switch with a non-zero volume.
    bool AreEffectsEnabled() const;
    float GetEffectsVolume() const;
    void EnableEffects(bool on);
    void SetEffectsVolume(float volume);
    void ToggleEffects();

    // Plays `musicName` looping at `volume` times the music volume. When music is not allowed
    // the track is remembered and starts once it is.
    void PlayMusic(const std::string& musicName, float volume = 0.5f);
    void PauseMusic();
    void UnPauseMusic();
    // Silences the music (its clip is removed).
    void StopMusic();
    // The music source, or nullptr before the first play.
    engine::AudioSource* GetMusicAudiosource() const { return _audioSourceMusics.Get(); }
    // Configuration, switch and volume all allow music.
    bool CanMusic() const;
    bool IsMusicEnabled() const;
    float GetMusicVolume() const;
    void EnableMusic(bool on);
    // Stores `volume` when >= 0, then applies the target times the music volume to the source.
    void SetMusicVolume(float volume = -1.f);
    void ToggleMusic();
    // Resumes or pauses the music after the switch.
    void CheckStartStopMusic();

    // The clip tables.
    SoundResourcesManager* resources() const { return _rc.Get(); }
    // Number of live effect elements.
    size_t elementCount() const { return _effects.size(); }

    void Awake() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);

private:
    // A new child object named `n` carrying a new T.
    template <class T> T* AddGameObject(const std::string& n);
    // Starts the remembered track once music is allowed.
    void ResumeRequestedMusic();

    engine::Ref<engine::AudioSource> _audioSourceMusics;
    std::map<std::string, engine::Ref<SoundElement>> _effects;
    engine::Ref<SoundResourcesManager> _rc;
    float _targetMusicVolume = 0.5f;
    std::string _requestedMusic;
    std::string _sourceMusic; // table key of the clip on the music source
};

} // namespace Karvex::Corevane
