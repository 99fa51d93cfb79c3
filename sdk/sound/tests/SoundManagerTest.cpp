/*
 * Drives SoundManager through a spawned SDK object and checks effects, loops, spatial elements and
 * music, along with the settings that silence them. Each test builds its manager with Make, then
 * changes behaviour through the configuration or the persisted KXDataManager values. Results are
 * read from the AudioSource handed back, the element count or the logged errors. Time is moved by
 * hand between plays, because effects are rate limited and clips run out.
 */
#include "sdk/sound/SoundManager.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "sdk/core/tests/SdkFixture.h"
#include "sdk/storage/KXDataManager.h"

#include <gmock/gmock.h>

using namespace Karvex::Corevane;
using engine::LogLevel;

namespace {

class SoundManagerTest : public sdk_test::SdkTest {
protected:
    // Adds KXDataManager beside SoundManager and sets pfSoundElement inside the setup callback,
    // then hands back the manager found through the spawned object's soundManager. The pointer
    // belongs to that object, so it must not be used once the object is destroyed.
    SoundManager* Make(std::shared_ptr<KXConfig> config = Config()) {
        config_ = config;
        return Spawn(config,
                     [](engine::GameObject& go) {
                         go.AddComponent<KXDataManager>();
                         go.AddComponent<SoundManager>()->pfSoundElement =
                             engine::Resources::Load<engine::Prefab>("SoundElement");
                     })
            ->soundManager.Get();
    }
    // Shares ownership of the latest configuration, so it lives until the next Make or the end of
    // the test.
    std::shared_ptr<KXConfig> config_;
};

TEST_F(SoundManagerTest, WakingLoadsTheClipTablesOnAChildObject) {
    SoundManager* sound = Make();
    ASSERT_NE(sound->resources(), nullptr);
    EXPECT_EQ(sound->resources()->gameObject().name(), "SoundResourcesManager");
    EXPECT_EQ(sound->resources()->transform().parent(), &sound->transform());
    EXPECT_TRUE(sound->resources()->effects.count("ClickUI"));
    EXPECT_TRUE(sound->resources()->musics.count("RiotMusic"));
    // A direct clip lookup throws on an unknown name, whereas PlayEffect logs an error and returns
    // null.
    EXPECT_THROW(sound->GetEffectAudioClip("Nope"), std::out_of_range);
}

TEST_F(SoundManagerTest, EffectsAreRateLimitedPerNameAndKey) {
    SoundManager* sound = Make();
    engine::AudioSource* first = sound->PlayEffect("ClickUI");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "AudioSourceEffects-ClickUI");
    // No time has passed since the first play, so the default minimum delay refuses this one.
    EXPECT_EQ(sound->PlayEffect("ClickUI"), nullptr) << "same frame, default delta";
    // The limit is kept per name and key, so "other" is not held back by the first play and gets
    // its own element, which makes two.
    EXPECT_NE(sound->PlayEffect("ClickUI", 1.f, "other"), nullptr) << "another key";
    EXPECT_EQ(sound->elementCount(), 2u);
    // 0.05 s is enough to clear the default delay.
    Advance(0.05);
    EXPECT_EQ(sound->PlayEffect("ClickUI"), first) << "the element is reused";
    // Rate limits run on unscaled time: a paused game still plays its clicks.
    engine::Time::SetTimeScale(0.f);
    Advance(0.05);
    EXPECT_NE(sound->PlayEffect("ClickUI"), nullptr);
    Advance(0.05);
    EXPECT_NE(sound->PlayEffect("ClickUI"), nullptr);
}

TEST_F(SoundManagerTest, OneShotsOverlapAndEndOnTheirOwn) {
    SoundManager* sound = Make();
    KXDataManager::SetSoundEffectVolume(0.5f);
    // The last argument is the minimum delay; at 0 the second play goes through in the same frame
    // and overlaps the first on one source, hence two one-shots.
    engine::AudioSource* s = sound->PlayEffect("Hit", 0.8f, 1.2f, "", 0.f);
    sound->PlayEffect("Hit", 0.8f, 1.2f, "", 0.f);
    ASSERT_NE(s, nullptr);
    // Requested volume times persisted effects volume: 0.8 x 0.5 = 0.4. The pitch is passed on
    // unchanged.
    EXPECT_FLOAT_EQ(s->volume, 0.4f);
    EXPECT_FLOAT_EQ(s->pitch, 1.2f);
    EXPECT_EQ(s->oneShotCount(), 2);
    Step();
    // Only the silent backend counts audible frames; with another backend the cast gives null and
    // the assertion ends the test.
    auto* backend = dynamic_cast<engine::SilentAudioBackend*>(&engine::AudioSystem::Of(engine()).backend());
    ASSERT_NE(backend, nullptr);
    EXPECT_GT(backend->audibleFrames(), 0);
    // One second outlasts both one-shots, so the source goes idle without a StopEffect.
    Advance(1.0);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SoundManagerTest, SwitchesVolumesAndConfigurationSilenceEffectsWithoutMessages) {
    // Each row turns off just one of the three conditions, so a failure names the one that was
    // ignored.
    struct Case {
        const char* what;
        bool configOn;
        bool switchOn;
        float volume;
    } cases[] = {
        {"config off", false, true, 1.f}, {"switch off", true, false, 1.f}, {"volume 0", true, true, 0.f}};
    for (const auto& c : cases) {
        // The manager of the previous round is still the global instance, so it is destroyed at
        // once, before Make spawns the next.
        if (KXManager* old = KXManager::instance.Get())
            engine::DestroyImmediate(&old->gameObject());
        auto config = Config();
        config->SoundEffect = c.configOn;
        SoundManager* sound = Make(config);
        // Persisted values outlast the destroyed manager, so each round writes both; otherwise the
        // switch turned off in the second round would carry over into the "volume 0" round.
        KXDataManager::SetSoundEffect(c.switchOn);
        KXDataManager::SetSoundEffectVolume(c.volume);
        // Drops whatever spawning logged, so the count below covers the two plays alone.
        log().Clear();
        EXPECT_EQ(sound->PlayEffect("ClickUI"), nullptr) << c.what;
        // A missing clip must stay silent too: while effects are off, PlayEffect gives up without
        // reporting the failed lookup.
        EXPECT_FALSE(sound->PlayEffect("Missing")) << c.what;
        EXPECT_EQ(log().Count(LogLevel::Error), 0u) << c.what;
        EXPECT_FALSE(sound->CanEffects());
    }
    // The last round left the switch on and the volume at 0 in the store, and this configuration
    // is the default one, so the volume alone decides.
    EXPECT_FALSE(Make()->AreEffectsEnabled()) << "a zero volume reads as disabled";
}

TEST_F(SoundManagerTest, MissingEffectsAndKeyedLookupsLogTheExactErrors) {
    SoundManager* sound = Make();
    EXPECT_EQ(sound->PlayEffect("Nope"), nullptr);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "[SOUNDMANAGER] EFFECT NOT FOUND Nope"));
    // Played under the key "menu" only, so the stop below, which gives no key, finds no element
    // and logs.
    sound->PlayEffect("ClickUI", 1.f, "menu");
    log().Clear();
    sound->StopEffect("ClickUI");
    EXPECT_TRUE(log().Contains(LogLevel::Error, "[SOUNDMANAGER] EFFECT NOT FOUND ClickUI"));
    EXPECT_EQ(sound->GetEffectAudioSource("ClickUI"), nullptr);
    // Now an element exists without a key, but it does not loop, so pausing it gives the other
    // error.
    sound->PlayEffect("ClickUI");
    log().Clear();
    sound->PauseEffect("ClickUI");
    EXPECT_TRUE(log().Contains(LogLevel::Error, "[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING ClickUI"));
    log().Clear();
    // Pausing a name that has no element is no error, unlike stopping one.
    sound->PauseEffect("NeverPlayed");
    EXPECT_EQ(log().Count(LogLevel::Error), 0u);
}

TEST_F(SoundManagerTest, LoopingEffectsPauseResumeAndStop) {
    SoundManager* sound = Make();
    // In this call the fourth argument is the loop flag.
    engine::AudioSource* s = sound->PlayEffect("CarDrive", 1.f, 1.f, true);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->loop);
    Advance(2.0);
    EXPECT_TRUE(s->isPlaying()) << "a loop outlives its clip";
    sound->PauseEffect("CarDrive");
    EXPECT_FALSE(s->isPlaying());
    sound->UnPauseEffect("CarDrive");
    EXPECT_TRUE(s->isPlaying());
    sound->StopEffect("CarDrive");
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SoundManagerTest, SpatialElementsFollowTheirParentAndLeaveTheTableWithIt) {
    SoundManager* sound = Make();
    engine::GameObject* car = engine::GameObject::Create("Car");
    // Passing a transform parents the element to it and makes the sound fully spatial; 25 becomes
    // the maximum distance.
    engine::AudioSource* s = sound->PlayEffect("Bump", 1.f, 1.f, &car->transform(), 25.f);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->transform().parent(), &car->transform());
    EXPECT_FLOAT_EQ(s->spatialBlend, 1.f);
    EXPECT_FLOAT_EQ(s->maxDistance, 25.f);
    EXPECT_EQ(s->rolloffMode, engine::AudioRolloffMode::Custom);
    EXPECT_EQ(sound->elementCount(), 1u);
    // The element is a child of the car and dies with it. Its table entry must go too, or the next
    // play would reuse a destroyed source.
    engine::DestroyImmediate(car);
    EXPECT_EQ(sound->elementCount(), 0u);
    EXPECT_NE(sound->PlayEffect("Bump"), nullptr) << "a new element replaces the destroyed one";
}

TEST_F(SoundManagerTest, MusicVolumeIsTheTargetTimesThePersistedVolume) {
    SoundManager* sound = Make();
    KXDataManager::SetSoundMusicVolume(0.6f);
    sound->PlayMusic("RiotMusic", 0.5f);
    engine::AudioSource* music = sound->GetMusicAudiosource();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->gameObject().name(), "AudioSourceMusics");
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->isPlaying());
    // Target times persisted volume: 0.5 x 0.6 = 0.3.
    EXPECT_NEAR(music->volume, 0.3f, 1e-6f);
    // Reaches the running source at once while the target of 0.5 is kept: 0.5 x 1 = 0.5.
    sound->SetMusicVolume(1.f);
    EXPECT_NEAR(music->volume, 0.5f, 1e-6f);

    sound->PlayMusic("Nope");
    EXPECT_TRUE(log().Contains(LogLevel::Error, "[SOUNDMANAGER] MUSIC NOT FOUND Nope"));
    EXPECT_EQ(music->clip->name(), "RiotMusic") << "the previous track keeps playing";
    EXPECT_TRUE(music->isPlaying());

    sound->PauseMusic();
    EXPECT_FALSE(music->isPlaying());
    sound->UnPauseMusic();
    EXPECT_TRUE(music->isPlaying());
    sound->ToggleMusic();
    EXPECT_FALSE(music->isPlaying());
    sound->ToggleMusic();
    EXPECT_TRUE(music->isPlaying());
    sound->StopMusic();
    sound->UnPauseMusic();
    EXPECT_FALSE(music->isPlaying()) << "no clip left to play";
}

// Both rounds play the same clip, named "RiotMusic". Code that compared the table key with the
// clip's name would see a mismatch under "Menu" and restart the track at 0, which the 1.5 s mark
// reveals.
TEST_F(SoundManagerTest, ToggledMusicResumesWhereItWasWhateverItsTableKey) {
    SoundManager* sound = Make();
    auto& musics = sound->resources()->musics;
    musics["Menu"] = musics.at("RiotMusic"); // a key that is not the clip's name
    for (const char* key : {"RiotMusic", "Menu"}) {
        SCOPED_TRACE(key);
        sound->PlayMusic(key);
        engine::AudioSource* music = sound->GetMusicAudiosource();
        music->SetTime(1.5f);
        sound->ToggleMusic();
        sound->ToggleMusic();
        EXPECT_TRUE(music->isPlaying());
        EXPECT_NEAR(music->time(), 1.5f, 1e-3f) << "restarted instead of resuming";
    }
}

// A track requested while music is off must be remembered: no source exists until the block is
// lifted, and then the same clip starts with its target volume.
TEST_F(SoundManagerTest, MusicRequestedWhileOffStartsWhenSwitchedOn) {
    struct Case {
        const char* what;
        bool switchOn;
        float volume;
    } cases[] = {{"switch off", false, 1.f}, {"volume 0", true, 0.f}};
    for (const auto& c : cases) {
        if (KXManager* old = KXManager::instance.Get())
            engine::DestroyImmediate(&old->gameObject());
        SoundManager* sound = Make();
        KXDataManager::SetSoundMusic(c.switchOn);
        KXDataManager::SetSoundMusicVolume(c.volume);
        sound->PlayMusic("ParkourMusic", 0.5f);
        EXPECT_EQ(sound->GetMusicAudiosource(), nullptr) << c.what;
        // Unpausing does not override the switch or the zero volume, so there is still no source.
        sound->UnPauseMusic();
        EXPECT_EQ(sound->GetMusicAudiosource(), nullptr) << c.what;
        // Each round lifts its own block, since turning the switch on would not help a volume of
        // 0.
        if (!c.switchOn)
            sound->EnableMusic(true);
        else
            sound->SetMusicVolume(0.8f);
        engine::AudioSource* music = sound->GetMusicAudiosource();
        ASSERT_NE(music, nullptr) << c.what;
        EXPECT_EQ(music->clip->name(), "ParkourMusic");
        EXPECT_TRUE(music->isPlaying());
        // Expected volumes are 0.5 x 1 = 0.5 in the first round and 0.5 x 0.8 = 0.4 in the second.
        EXPECT_NEAR(music->volume, 0.5f * sound->GetMusicVolume(), 1e-6f);
    }
}

// The configuration outranks the persisted switch. Toggling twice passes through both switch
// states, and neither may create the source.
TEST_F(SoundManagerTest, ConfigurationWithoutMusicNeverCreatesTheSource) {
    auto config = Config();
    config->SoundMusic = false;
    SoundManager* sound = Make(config);
    sound->PlayMusic("RiotMusic");
    sound->EnableMusic(true);
    sound->ToggleMusic();
    sound->ToggleMusic();
    EXPECT_EQ(sound->GetMusicAudiosource(), nullptr);
}

} // namespace
