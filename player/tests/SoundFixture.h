#pragma once

#include "engine/assets/AudioClip.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "player/DisposableAudio.h"
#include "player/SoundConfigSO.h"
#include "player/tests/PlayerFixture.h"
#include "sdk/core/ABTestingManager.h"
#include "sdk/core/KXManager.h"
#include "sdk/sound/SoundManager.h"
#include "sdk/storage/KXDataManager.h"

#include <memory>
#include <string>
#include <vector>

namespace player_test {

// The player's scene plus the SDK's store, A/B samples and sound manager, the player placed in a
// sample, and silent test clips of chosen lengths.
class SoundTest : public PlayerTest {
protected:
    SoundTest() {
        DisposableAudio::StopAllSounds();
        DisposableAudio::ActiveInstances.clear();
    }
    ~SoundTest() override {
        DisposableAudio::Instances.clear();
        DisposableAudio::FreeInstances.clear();
        DisposableAudio::ActiveInstances.clear();
    }

    // Starts the SDK with the samples "sound-only" and "music" and puts the player in `sample`
    // ("control", "sound-only" or "music").
    Corevane::KXManager* StartSdk(const std::string& sample) {
        Corevane::KXDataManager::SetPlayerSample("1-" + sample);
        auto config = Config();
        config->ABSamples = {"sound-only", "music"};
        config->ABVersion = 1;
        return Spawn(config, [](engine::GameObject& go) {
            go.AddComponent<Corevane::KXDataManager>();
            go.AddComponent<Corevane::ABTestingManager>();
            go.AddComponent<Corevane::SoundManager>()->pfSoundElement =
                engine::Resources::Load<engine::Prefab>("SoundElement");
        });
    }

    Corevane::SoundManager* sounds() const { return Corevane::KXManager::instance->soundManager.Get(); }

    // A silent clip of `seconds` at 1 kHz.
    std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
        auto clip = std::make_shared<engine::AudioClip>(
            name, 1000, 1, std::vector<float>(static_cast<size_t>(seconds * 1000.f)));
        clips_.push_back(clip);
        return clip;
    }

    SoundConfigSO::SoundInfo Entry(const std::string& name, float seconds, bool limited = false,
                                   uint32_t maxInstances = 0, float pitch = 1.f) {
        return SoundConfigSO::SoundInfo(1.f, Clip(name, seconds), pitch, pitch, limited, 0.f, maxInstances);
    }

    // The one-shot template: a positional source and the pooled component.
    std::shared_ptr<engine::Prefab> OneShot() {
        if (!oneShot_) {
            oneShot_ = engine::Prefab::Create("OneShot");
            auto* source = oneShot_->root()->AddComponent<engine::AudioSource>();
            source->playOnAwake = false;
            source->spatialBlend = 1.f;
            source->maxDistance = 40.f;
            oneShot_->root()->AddComponent<DisposableAudio>()->audioSource = source;
        }
        return oneShot_;
    }

private:
    std::vector<std::shared_ptr<engine::AudioClip>> clips_;
    std::shared_ptr<engine::Prefab> oneShot_;
};

} // namespace player_test
