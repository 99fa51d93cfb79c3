#pragma once

#include "engine/assets/Asset.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class TypeRegistry;
} // namespace engine

namespace Karvex {

// The game's sound configuration data asset ("Sounds/SoundConfig"): every entry names a clip with
// its volume, pitch range, hearing distance and an optional cap on simultaneous pooled copies.
struct SoundConfigSO : engine::Asset {
    // One configured sound; the clip's name is the name SoundManager plays it under.
    struct SoundInfo {
        std::shared_ptr<engine::AudioClip> clip;
        float volume = 1.f;
        float pitchMin = 1.f;
        float pitchMax = 1.f;
        // Maximum hearing distance of a positional play; 0: the caller's or the source's own.
        float spatializedMaxDistance = 0.f;
        // The clip family is capped at maxInstances pooled copies.
        bool instanceLimited = false;
        uint32_t maxInstances = 0;

        SoundInfo() = default;
        // Arguments in the order the configuration code gives them.
        SoundInfo(float volume_, std::shared_ptr<engine::AudioClip> clip_, float pitchMin_, float pitchMax_,
                  bool instanceLimited_, float spatializedMaxDistance_, uint32_t maxInstances_);
    };

    // Volume multiplier of movement sounds made by bots.
    float aiVolumeMultiplier = 1.f;
    // Map musics.
    SoundInfo riotMusic;
    SoundInfo parkourMusic;
    SoundInfo squidMusic;
    // Movement.
    std::vector<SoundInfo> footsteps;
    std::vector<SoundInfo> footstepsMetal;
    SoundInfo climb;
    std::vector<SoundInfo> jumps;
    SoundInfo landMetal;
    SoundInfo land;
    SoundInfo protectionBreak;
    // Hazards and vehicles.
    SoundInfo electrified;
    SoundInfo carDrive;
    SoundInfo carCrash;
    SoundInfo bump;
    SoundInfo speedBoost;
    SoundInfo gliderStart;
    SoundInfo gliderContinuous;
    SoundInfo windJump;
    SoundInfo rollers;
    // Feedback.
    SoundInfo hit;
    SoundInfo combo;
    SoundInfo woosh;
    SoundInfo sliding;
    // Configured, read by nothing.
    SoundInfo crowdRiot;
    SoundInfo goldenKeyPickup;
    // Police and guns.
    std::vector<SoundInfo> gunshots;
    SoundInfo policeWhistle;
    SoundInfo policeShout;
    SoundInfo policeHey;
    SoundInfo policeDeath;
    // Interface.
    SoundInfo clickUI;
    SoundInfo cancelUI;
    // The win jingle of the rich-sound samples.
    SoundInfo winJingle;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
