/*
 * Plays one-shot sounds through reused audio sources and limits how many sounds of one family play
 * at once. PlayNewSound picks an idle source or instantiates one, Setup starts the clip, and
 * LifeTimer frees the source after the clip and destroys it if nobody reuses it in time. The
 * instance list, the free queue and the counts per family are shared by all sounds. Each count
 * raised in PlayNewSound has to be given back once, either when the source turns idle or when it
 * is destroyed while busy.
 */
#include "player/DisposableAudio.h"

#include "engine/assets/AudioClip.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/RichSoundSample.h"
#include "sdk/core/KXManager.h"
#include "sdk/sound/SoundManager.h"

#include <algorithm>
#include <cctype>

namespace Karvex {

namespace {

// Null without a manager; PlayNewSound then refuses to play, while Setup falls back to an effects
// volume of 1.
Corevane::SoundManager* Sounds() {
    Corevane::KXManager* kx = Corevane::KXManager::instance.Get();
    return kx ? kx->soundManager.Get() : nullptr;
}

} // namespace

// Cuts the name at its first digit, so numbered variants share one limit: "step1" and "step12"
// both give "step", and "hit2b" gives "hit".
std::string DisposableAudio::GetTrimmedName(const std::string& clipName) {
    // The cast matters for names with non-ASCII bytes, as isdigit is undefined for negative
    // values.
    const auto digit = std::find_if(clipName.begin(), clipName.end(),
                                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    return std::string(clipName.begin(), digit);
}

int DisposableAudio::LivingCount() {
    return static_cast<int>(
        std::count_if(Instances.begin(), Instances.end(),
                      [](const engine::Ref<DisposableAudio>& r) { return static_cast<bool>(r); }));
}

// An unknown family is ignored and a count never drops below zero.
void DisposableAudio::Release(const std::string& family) {
    auto it = ActiveInstances.find(family);
    if (it != ActiveInstances.end() && it->second > 0)
        --it->second;
}

DisposableAudio* DisposableAudio::PlayNewSound(SoundConfigSO::SoundInfo entry, engine::Transform* position,
                                               const std::shared_ptr<engine::Prefab>& prefab,
                                               float volumeMultiplier) {
    if (!RichSoundSample() || !entry.clip)
        return nullptr;
    // Effects off: refused before a source is taken, so no count moves and no source dies.
    Corevane::SoundManager* sounds = Sounds();
    if (!sounds || !sounds->AreEffectsEnabled())
        return nullptr;
    const std::string family = GetTrimmedName(entry.clip->name());
    const auto found = ActiveInstances.find(family);
    const int32_t n = found == ActiveInstances.end() ? 0 : found->second;
    // With a limit of 3, a sound starts while 2 are playing and is refused once 3 are.
    if (entry.instanceLimited && n >= static_cast<int64_t>(entry.maxInstances))
        return nullptr;

    DisposableAudio* audio = nullptr;
    // A source whose idle time ran out is still in this queue, and its reference may stay valid
    // for a while after DestroySelf, so the isDestroying flag is checked as well.
    while (!FreeInstances.empty() && !audio) {
        engine::Ref<DisposableAudio> next = FreeInstances.front();
        FreeInstances.pop_front();
        if (next && !next->isDestroying)
            audio = next.Get();
    }
    const engine::Vector3 at = position ? position->position() : engine::Vector3::Zero();
    if (audio) {
        // Cleared on leaving the queue, otherwise SetIsBusy would not queue this source again.
        audio->IsQueued = false;
        audio->transform().SetPosition(at);
    } else {
        if (!prefab || !prefab->root())
            return nullptr;
        const engine::Quaternion rotation = position ? position->rotation() : engine::Quaternion::Identity();
        engine::GameObject* go = engine::Instantiate(*prefab->root(), at, rotation);
        audio = go ? go->GetComponent<DisposableAudio>() : nullptr;
        if (!audio || !audio->audioSource) {
            if (go)
                engine::Destroy(go);
            return nullptr;
        }
    }
    // Counted only once a source is certain, so the failed paths above leave nothing to undo.
    if (entry.instanceLimited)
        ActiveInstances[family] = n + 1;
    // The family and the limited flag stay with the source, because the later Release has only
    // these to go by.
    audio->SoundName = family;
    audio->isInstanceLimited = entry.instanceLimited;
    audio->Setup(entry, volumeMultiplier);
    return audio;
}

void DisposableAudio::Setup(const SoundConfigSO::SoundInfo& entry, float volumeMultiplier) {
    engine::AudioSource* source = audioSource.Get();
    Corevane::SoundManager* sounds = Sounds();
    source->clip = entry.clip;
    // The three factors multiply: an entry at 0.8, a multiplier of 0.5 and effects at 0.5 play at
    // 0.2.
    source->volume = entry.volume * volumeMultiplier * (sounds ? sounds->GetEffectsVolume() : 1.f);
    // LifeTimer divides by this pitch, so the lower bound also limits how long it waits.
    const float pitch = std::max(engine::Random::Range(entry.pitchMin, entry.pitchMax), MIN_PITCH);
    source->pitch = pitch;
    // A reused source still has the previous entry's distance, so an entry without its own gets
    // the template's value back.
    source->maxDistance =
        entry.spatializedMaxDistance > 0.f ? entry.spatializedMaxDistance : _defaultMaxDistance;
    source->Play();
    isBusy = true;
    // On a reused source the old timer is still counting down to DestroySelf and would kill the
    // new sound.
    if (_lifeTimer.IsRunning())
        StopRoutine(_lifeTimer);
    _lifeTimer = StartRoutine(LifeTimer(entry.clip->length(), pitch));
}

// Pitch changes the playing time: a 2 s clip at pitch 1.25 lasts 1.6 s. The source is queued
// before the idle wait, so it can be taken again until that wait ends. Which idle time applies is
// decided once, when the wait begins.
engine::Routine DisposableAudio::LifeTimer(float length, float pitch) {
    co_await engine::WaitForSecondsRealtime(length / pitch);
    // A looped clip, or one that started late, keeps its source until it stops.
    co_await engine::WaitWhile([this] { return audioSource && audioSource->isPlaying(); });
    ResetAudioInstance();
    co_await engine::WaitForSecondsRealtime(
        LivingCount() > OVERLOADED_COUNT ? OVERLOADED_IDLE_DESTRUCTION_TIME : IDLE_DESTRUCTION_TIME);
    DestroySelf();
}

void DisposableAudio::ResetAudioInstance() {
    if (engine::AudioSource* source = audioSource.Get()) {
        source->Stop();
        source->clip = nullptr;
    }
    SetIsBusy(false);
}

void DisposableAudio::OnAudioClipEnd() {
    ResetAudioInstance();
}

void DisposableAudio::SetIsBusy(bool value) {
    // Acts only on the change from busy to idle, so a repeated reset neither queues the source
    // twice nor releases its count twice.
    if (isBusy && !value) {
        if (!IsQueued) {
            FreeInstances.emplace_back(this);
            IsQueued = true;
        }
        if (isInstanceLimited) {
            Release(SoundName);
            isInstanceLimited = false;
        }
    }
    isBusy = value;
}

void DisposableAudio::DestroySelf() {
    isDestroying = true;
    engine::Destroy(&gameObject());
}

// The counts are not cleared here, since each busy limited sound gives its own back in OnDestroy.
// That method also erases from Instances, so it must not run inside this loop.
void DisposableAudio::StopAllSounds() {
    for (const engine::Ref<DisposableAudio>& audio : Instances)
        if (audio)
            audio->DestroySelf();
    Instances.clear();
    FreeInstances.clear();
}

void DisposableAudio::Awake() {
    KXBehaviour::Awake();
    // Read before any Setup can overwrite the distance.
    if (audioSource)
        _defaultMaxDistance = audioSource->maxDistance;
    Instances.emplace_back(this);
    if (transform().parent() == nullptr)
        engine::DontDestroyOnLoad(&gameObject());
}

void DisposableAudio::OnDestroy() {
    KXBehaviour::OnDestroy();
    std::erase_if(Instances, [this](const engine::Ref<DisposableAudio>& r) { return !r || r.Get() == this; });
    // Covers a sound destroyed while playing; one that went idle has already released its count
    // and cleared the flag.
    if (isBusy && isInstanceLimited) {
        Release(SoundName);
        isInstanceLimited = false;
    }
}

void DisposableAudio::Register(engine::TypeRegistry& r) {
    r.Component<DisposableAudio>("DisposableAudio").Field("audioSource", &DisposableAudio::audioSource);
}

} // namespace Karvex
