#pragma once

#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"
#include "player/SoundConfigSO.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Prefab;
class Transform;
} // namespace engine

namespace Karvex {

// A class-wide pool of positional one-shot audio sources for sounds bots play many times at once
// (chase calls, gunshots, their capped movement sounds). Each pooled object comes from a one-shot
// template (an AudioSource plus this component) and is kept across scene loads.
//
// Rules:
// - Nothing plays unless the player is in the A/B sample "sound-only" or "music"; callers then get
//   nullptr, as they do when a family is at its cap or the SDK's effects are off.
// - A family is the clip name before its first digit ("Gunshot_02" -> "Gunshot_"). Its count in
//   ActiveInstances rises once a source exists for a limited play and falls exactly once, when
//   that play is released or its component is destroyed while busy.
// - The life timer runs on real time: release after length / pitch (and while the source still
//   plays), then destruction after 15 s idle, or 5 s when more than 20 sources live.
class DisposableAudio : public KXBehaviour {
public:
    // Seconds an idle source lives.
    static constexpr float IDLE_DESTRUCTION_TIME = 15.f;
    // Seconds an idle source lives while the pool is overloaded.
    static constexpr float OVERLOADED_IDLE_DESTRUCTION_TIME = 5.f;
    // Living sources above which the pool counts as overloaded.
    static constexpr int OVERLOADED_COUNT = 20;
    // Smallest pitch used, so that the life timer always ends.
    static constexpr float MIN_PITCH = 0.01f;

    // The source that plays (set on the template).
    engine::Ref<engine::AudioSource> audioSource;

    // Busy, instance-limited copies per clip family.
    static inline std::map<std::string, int32_t> ActiveInstances;
    // Every living pooled component.
    static inline std::vector<engine::Ref<DisposableAudio>> Instances;
    // Components that finished playing and may be reused (destroyed ones are skipped).
    static inline std::deque<engine::Ref<DisposableAudio>> FreeInstances;

    // The clip family of the current play.
    std::string SoundName;
    // Present in FreeInstances.
    bool IsQueued = false;

    // Plays `entry` at `position` on a pooled source (or a new one from `prefab`), volume times
    // `volumeMultiplier`; the playing component, or nullptr when nothing plays.
    static DisposableAudio* PlayNewSound(SoundConfigSO::SoundInfo entry, engine::Transform* position,
                                         const std::shared_ptr<engine::Prefab>& prefab,
                                         float volumeMultiplier);
    // The clip family of `clipName`: the name up to its first decimal digit.
    static std::string GetTrimmedName(const std::string& clipName);
    // Destroys every pooled source and empties Instances and FreeInstances.
    static void StopAllSounds();
    // Living pooled components.
    static int LivingCount();

    // Stops the source and releases it to the pool.
    void ResetAudioInstance();
    // The clip ended: releases the source.
    void OnAudioClipEnd();
    // Playing; setting it from true to false releases the component to the pool.
    bool IsBusy() const { return isBusy; }
    void SetIsBusy(bool value);
    // Destruction requested.
    bool IsDestroying() const { return isDestroying; }

    void Awake() override;
    void OnDestroy() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void Setup(const SoundConfigSO::SoundInfo& entry, float volumeMultiplier);
    engine::Routine LifeTimer(float length, float pitch);
    void DestroySelf();
    static void Release(const std::string& family);

    engine::RoutineHandle _lifeTimer;
    bool isBusy = false;
    bool isInstanceLimited = false;
    bool isDestroying = false;
    // The template's own maximum distance, for entries that give 0.
    float _defaultMaxDistance = 500.f;
};

} // namespace Karvex
