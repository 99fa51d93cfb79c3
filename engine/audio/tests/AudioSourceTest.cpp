/*
 * Checks audio sources from component settings down to the mixed samples. The tests start sources,
 * let engine time pass with Step or Advance, then read the source's state and what the silent back
 * end recorded. The fixture registers the audio types first. Clips hold a constant level, so
 * expected peaks follow directly from the gains, and their 1000 Hz rate makes one clip frame equal
 * one millisecond.
 */
#include "engine/audio/AudioSource.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/testing/EngineTest.h"

#include <memory>
#include <vector>

namespace {

using namespace engine;

// A constant-level clip of `seconds` at 1000 Hz, mono.
std::shared_ptr<AudioClip> Clip(float seconds, float level = 0.5f) {
    return std::make_shared<AudioClip>("tone", 1000, 1,
                                       std::vector<float>(static_cast<size_t>(seconds * 1000), level));
}

class AudioSourceTest : public engine::testing::EngineTest {
protected:
    // Clones copy registered fields only.
    AudioSourceTest() { RegisterAudioTypes(TypeRegistry::Instance()); }
    // Sources do not start by themselves unless asked to, so a test decides when playback begins.
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, bool playOnAwake = false) {
        GameObject* go = GameObject::Create("Speaker");
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = playOnAwake;
        s->clip = std::move(clip);
        return s;
    }
    // The reference cast throws if another kind of back end is installed, so a wrong setup fails
    // here rather than in a later check.
    SilentAudioBackend& Backend() {
        return dynamic_cast<SilentAudioBackend&>(AudioSystem::Of(engine()).backend());
    }
};

// Paused here means a time scale of zero, not a call to Pause. The two advances add up to 0.55 s,
// just past the 0.5 s clip.
TEST_F(AudioSourceTest, NonLoopingClipStopsAtItsEndEvenWhilePaused) {
    AudioSource* s = MakeSource(Clip(0.5f));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Time::SetTimeScale(0.f); // playback runs on unscaled time
    Advance(0.25);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25f, 0.02f);
    Advance(0.3);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_GT(Backend().audibleFrames(), 0);
}

// Headless runs mix nothing, yet playback must keep time: clip ends, one-shots and loops run as
// they would with the mix.
TEST_F(AudioSourceTest, HeadlessBackEndMixesNothingButPlaybackKeepsTime) {
    // The false turns recording off, which makes Submit count frames and return before mixing.
    AudioSystem::Of(engine()).SetBackend(std::make_unique<SilentAudioBackend>(48000, false));
    EXPECT_FALSE(Backend().Listens());
    AudioSource* once = MakeSource(Clip(0.5f, 1.f));
    AudioSource* looping = MakeSource(Clip(0.3f, 1.f));
    looping->loop = true;
    once->Play();
    looping->Play();
    once->PlayOneShot(Clip(0.2f, 1.f));
    Advance(0.25);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_EQ(once->oneShotCount(), 0) << "the one-shot ended";
    EXPECT_NEAR(once->time(), 0.25f, 0.02f);
    // The 0.3 s loop has not wrapped yet; at 0.55 s it has, and should stand near 0.25 again.
    EXPECT_NEAR(looping->time(), 0.25f, 0.02f);
    Advance(0.3);
    EXPECT_FALSE(once->isPlaying()) << "the clip's end is still seen";
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_LT(looping->time(), 0.3f) << "wrapped around";
    // 0.55 s at 48000 Hz is 26400 frames, with 960 allowed either way.
    EXPECT_NEAR(static_cast<double>(Backend().framesMixed()), 0.55 * 48000, 0.02 * 48000);
    EXPECT_EQ(Backend().audibleFrames(), 0);
    EXPECT_TRUE(Backend().lastBlock().empty()) << "nothing was mixed";
}

// At pitch 2, 0.6 s of real time covers 1.2 s of clip, so the 0.5 s loop wraps twice and lands
// near 0.2.
TEST_F(AudioSourceTest, LoopingPitchPauseAndRestart) {
    AudioSource* s = MakeSource(Clip(0.5f));
    s->loop = true;
    s->pitch = 2.f;
    s->Play();
    Advance(0.6);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), 0.5f) << "wrapped around";
    s->Pause();
    const float at = s->time();
    Advance(0.2);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), at);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 0.f) << "Play restarts";
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

// At 0.25 s the first one-shot, 0.2 s long, is over while the second is 0.15 s old; at 0.35 s both
// are over. The source has no clip of its own, so one-shots alone must make isPlaying true.
TEST_F(AudioSourceTest, OneShotsOverlapAndExpire) {
    AudioSource* s = MakeSource(nullptr);
    s->PlayOneShot(Clip(0.2f));
    Advance(0.1);
    s->PlayOneShot(Clip(0.2f));
    EXPECT_EQ(s->oneShotCount(), 2);
    Advance(0.15);
    EXPECT_EQ(s->oneShotCount(), 1);
    EXPECT_TRUE(s->isPlaying());
    Advance(0.1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeMuteAndDisable) {
    AudioSource* s = MakeSource(nullptr);
    GameObject* go = GameObject::Create("Auto");
    // The object stays inactive until the clip is set, so activation finds something to play.
    go->SetActive(false);
    auto* autoSource = go->AddComponent<AudioSource>();
    autoSource->clip = Clip(1.f);
    go->SetActive(true);
    EXPECT_TRUE(autoSource->isPlaying());
    autoSource->mute = true;
    // Clears what was counted before muting, so the next check sees only the muted step.
    Backend().Reset();
    Step();
    EXPECT_EQ(Backend().audibleFrames(), 0);
    go->SetActive(false);
    EXPECT_FALSE(autoSource->isPlaying());
    EXPECT_FALSE(s->isPlaying());
}

// Expected gains worked out: logarithmic 1 / 4 = 0.25; linear 1 - (6 - 1) / (11 - 1) = 0.5. The
// custom rows set no curve, so they pin the source's default one at half of maxDistance and at its
// end.
TEST_F(AudioSourceTest, DistanceFallOffByMode) {
    AudioSource* s = MakeSource(Clip(1.f));
    s->spatialBlend = 1.f;
    s->minDistance = 1.f;
    s->maxDistance = 11.f;
    struct Case {
        AudioRolloffMode mode;
        float distance;
        float gain;
    } cases[] = {{AudioRolloffMode::Logarithmic, 0.5f, 1.f}, {AudioRolloffMode::Logarithmic, 4.f, 0.25f},
                 {AudioRolloffMode::Linear, 6.f, 0.5f},      {AudioRolloffMode::Linear, 20.f, 0.f},
                 {AudioRolloffMode::Custom, 5.5f, 0.5f},     {AudioRolloffMode::Custom, 11.f, 0.f}};
    for (const auto& c : cases) {
        s->rolloffMode = c.mode;
        EXPECT_NEAR(s->GainAt(c.distance), c.gain, 1e-5f) << static_cast<int>(c.mode) << " at " << c.distance;
    }
    s->spatialBlend = 0.f;
    EXPECT_FLOAT_EQ(s->GainAt(100.f), 1.f) << "2D sources do not fade";
}

TEST_F(AudioSourceTest, ListenerDistanceReachesTheMix) {
    GameObject* ears = GameObject::Create("Ears");
    ears->AddComponent<AudioListener>();
    AudioSource* s = MakeSource(Clip(1.f, 1.f));
    s->spatialBlend = 1.f;
    s->rolloffMode = AudioRolloffMode::Linear;
    s->maxDistance = 10.f;
    s->transform().SetPosition({20.f, 0.f, 0.f});
    s->Play();
    Step();
    EXPECT_EQ(Backend().lastBlockPeak(), 0.f) << "out of range";
    s->transform().SetPosition({1.f, 0.f, 0.f});
    Step();
    // The source lies directly to the listener's right, so that ear gets the full gain of 1, not
    // the centred 0.707.
    EXPECT_NEAR(Backend().lastBlockPeak(), 1.f, 1e-4f);
}

TEST_F(AudioSourceTest, ListenerOrientationPansAndSeeksRestartThePlayedVoice) {
    GameObject* ears = GameObject::Create("Ears");
    ears->AddComponent<AudioListener>();
    ears->transform().SetRotation(Quaternion::Euler(0.f, 180.f, 0.f)); // facing back: +x is its left
    AudioSource* s = MakeSource(Clip(1.f, 1.f));
    s->spatialBlend = 1.f;
    s->transform().SetPosition({1.f, 0.f, 0.f});
    s->Play();
    Step();
    const auto& block = Backend().lastBlock();
    ASSERT_GE(block.size(), 2u);
    // Index 0 is the left sample and index 1 the right; a full pan to the left leaves the right
    // silent.
    EXPECT_NEAR(block[0], 1.f, 1e-4f);
    EXPECT_NEAR(block[1], 0.f, 1e-4f);

    std::vector<MixerVoice> voices;
    // Collects voices straight from the source, with no back end involved, to compare keys before
    // and after the seek.
    s->CollectVoices({}, voices);
    ASSERT_EQ(voices.size(), 1u);
    const VoiceKey before = voices[0].key;
    s->SetTime(0.5f);
    voices.clear();
    s->CollectVoices({}, voices);
    // The exchange reads a voice's position only for a key it has no cursor for, so a seek under
    // the old key would go unheard.
    EXPECT_NE(voices[0].key, before) << "the audio thread must jump to the new time";
    // 0.5 s at 1000 Hz is clip frame 500.
    EXPECT_DOUBLE_EQ(voices[0].position, 500.0);
}

TEST_F(AudioSourceTest, ClonesCopySettingsNotPlayback) {
    AudioSource* s = MakeSource(Clip(1.f));
    s->volume = 0.3f;
    s->Play();
    GameObject* copy = Instantiate(s->gameObject());
    auto* c = copy->GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(c->volume, 0.3f);
    EXPECT_FALSE(c->isPlaying());
    // The source is destroyed while still playing; the test passes if the next step copes with
    // that.
    DestroyImmediate(&s->gameObject());
    Step(); // the system drops the dead source
    SUCCEED();
}

} // namespace
