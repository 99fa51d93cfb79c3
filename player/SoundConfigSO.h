#pragma once

#include "engine/assets/Asset.h"

#include <cstdint>
#include <memory>

namespace engine {
class AudioClip;
class TypeRegistry;
} // namespace engine

namespace Karvex {

// The game's sound configuration data asset. Only the entries the game flow plays are here so
// far; the sound code adds the rest.
struct SoundConfigSO : engine::Asset {
    // One configured sound; the clip's name is the name SoundManager plays it under.
    struct SoundInfo {
        std::shared_ptr<engine::AudioClip> clip;
        float volume = 1.f;
        float pitchMin = 1.f;
        float pitchMax = 1.f;
        float spatializedMaxDistance = 0.f;
        bool instanceLimited = false;
        uint32_t maxInstances = 0;
    };

    // Volume multiplier of movement sounds made by bots.
    float aiVolumeMultiplier = 1.f;
    // Map musics.
    SoundInfo riotMusic;
    SoundInfo parkourMusic;
    SoundInfo squidMusic;
    // The win jingle of the rich-sound samples.
    SoundInfo winJingle;
    // Button clicks.
    SoundInfo clickUI;
    SoundInfo cancelUI;
    // Feedback: combo count, dodge and arrest hit.
    SoundInfo combo;
    SoundInfo woosh;
    SoundInfo hit;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
