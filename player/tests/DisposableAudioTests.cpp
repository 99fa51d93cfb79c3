/*
 * Checks the pooled one-shot sounds of DisposableAudio: when a play is refused, how families share
 * a cap, when a source is released and when an idle one is destroyed. A test starts the SDK with a
 * sample, plays entries at one fixed spot through Play and moves time with Advance. The pool's
 * state is static, so the tests read Instances, FreeInstances and ActiveInstances directly. A play
 * raises its family's count, and the release must lower it once and queue the source once.
 */
#include "engine/core/ObjectOps.h"
#include "engine/core/Time.h"
#include "player/tests/SoundFixture.h"

#include <gtest/gtest.h>

namespace player_test {
namespace {

class DisposableAudioTest : public SoundTest {
protected:
    // Returns null when the play is refused. Otherwise the source may be new or a reused one, so
    // two calls can give the same pointer.
    DisposableAudio* Play(const SoundConfigSO::SoundInfo& entry, float multiplier = 1.f) {
        return DisposableAudio::PlayNewSound(entry, &spot()->transform(), OneShot(), multiplier);
    }
    // Made on first use and then kept, so all plays of a test share one position.
    engine::GameObject* spot() {
        if (!spot_) {
            spot_ = engine::GameObject::Create("Spot");
            spot_->transform().SetPosition({3, 0, 7});
        }
        return spot_;
    }
    // Uses find because operator[] would add the family to the shared map. A family never played
    // and one fully released both read as 0.
    int Count(const std::string& family) const {
        auto it = DisposableAudio::ActiveInstances.find(family);
        return it == DisposableAudio::ActiveInstances.end() ? 0 : it->second;
    }

private:
    engine::GameObject* spot_ = nullptr;
};

TEST_F(DisposableAudioTest, PlaysOnlyForPlayersInTheRichSoundSamples) {
    for (const auto& [sample, plays] : {std::pair{"control", false}, {"sound-only", true}, {"music", true}}) {
        if (Corevane::KXManager* old = Corevane::KXManager::instance.Get())
            engine::DestroyImmediate(&old->gameObject());
        StartSdk(sample);
        DisposableAudio* audio = Play(Entry("PoliceHey", 1.f));
        EXPECT_EQ(audio != nullptr, plays) << sample;
        if (audio) {
            EXPECT_TRUE(audio->IsBusy());
            EXPECT_TRUE(audio->audioSource->isPlaying());
            EXPECT_EQ(audio->transform().position(), Vector3(3, 0, 7));
        }
    }
}

TEST_F(DisposableAudioTest, SetUpAppliesVolumesPitchAndDistance) {
    StartSdk("music");
    Corevane::KXDataManager::SetSoundEffectVolume(0.5f);
    auto entry = Entry("Shout", 1.f);
    entry.volume = 0.8f;
    // Equal limits leave the pitch range a single value, so the exact comparison below holds.
    entry.pitchMin = entry.pitchMax = 1.25f;
    DisposableAudio* audio = Play(entry, 0.5f);
    ASSERT_NE(audio, nullptr);
    // Entry volume 0.8, user's effect volume 0.5 and multiplier 0.5 give 0.2.
    EXPECT_FLOAT_EQ(audio->audioSource->volume, 0.8f * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(audio->audioSource->pitch, 1.25f);
    EXPECT_FLOAT_EQ(audio->audioSource->maxDistance, 40.f) << "0 keeps the template's own";
    // The 1 s clip at pitch 1.25 ends after 0.8 s, so the source is free again before the next
    // play.
    Advance(1.f);
    entry.spatializedMaxDistance = 12.f;
    DisposableAudio* again = Play(entry);
    EXPECT_EQ(again, audio) << "the released source is reused";
    EXPECT_FLOAT_EQ(again->audioSource->maxDistance, 12.f);
    Advance(1.f);
    // The reused source still carries 12 from the last play; a distance of 0 must bring back the
    // template's 40 instead of leaving the old value.
    entry.spatializedMaxDistance = 0.f;
    EXPECT_FLOAT_EQ(Play(entry)->audioSource->maxDistance, 40.f) << "not the previous entry's distance";
}

TEST_F(DisposableAudioTest, FamiliesShareOneCapAcrossNumberedVariants) {
    StartSdk("sound-only");
    const auto a = Entry("Gunshot_01", 1.f, true, 2), b = Entry("Gunshot_02", 1.f, true, 2),
               c = Entry("Gunshot_03", 1.f, true, 2);
    // Both names cut down to "Gunshot_", so two different clips fill the cap of 2 and the third
    // variant is refused.
    ASSERT_NE(Play(a), nullptr);
    ASSERT_NE(Play(b), nullptr);
    EXPECT_EQ(Count("Gunshot_"), 2);
    EXPECT_EQ(Play(c), nullptr) << "the family is at its cap";
    EXPECT_EQ(Count("Gunshot_"), 2) << "a refused play takes nothing";
    EXPECT_NE(Play(Entry("PoliceHey", 1.f, true, 2)), nullptr) << "another family";
    Advance(1.1);
    EXPECT_EQ(Count("Gunshot_"), 0) << "released exactly once each";
    // Two gunshots and one PoliceHey have ended. A source queued twice would show up here as a
    // fourth entry and could be handed to two sounds at once.
    EXPECT_EQ(DisposableAudio::FreeInstances.size(), 3u) << "released in the same frame, queued once each";
    EXPECT_NE(Play(c), nullptr);
    EXPECT_EQ(Count("Gunshot_"), 1);
    EXPECT_EQ(DisposableAudio::FreeInstances.size(), 2u);
}

TEST_F(DisposableAudioTest, TheLifeTimerRunsOnRealTimeAlsoWhenPaused) {
    StartSdk("music");
    int owner = 0;
    // The request is keyed by the address of `owner`, so the same address must release it at the
    // end, or the scale of 0 would outlast this test.
    engine::Time::RequestTimeScale(&owner, 0.f);
    DisposableAudio* audio = Play(Entry("Whistle", 1.f, true, 3, 2.f));
    ASSERT_NE(audio, nullptr);
    Advance(0.4);
    EXPECT_TRUE(audio->IsBusy());
    Advance(0.2);
    EXPECT_FALSE(audio->IsBusy()) << "1 s at pitch 2 ends after 0.5 s of real time";
    EXPECT_EQ(Count("Whistle"), 0);
    EXPECT_EQ(audio->audioSource->clip, nullptr);
    engine::Ref<DisposableAudio> held = audio;
    // The source has been idle since about 0.5 s. This brings it to 14.6 s idle, just under the
    // limit of 15, and the next second takes it past.
    Advance(14.5);
    EXPECT_TRUE(held) << "idle sources live 15 s";
    Advance(1.0);
    EXPECT_FALSE(held);
    EXPECT_TRUE(DisposableAudio::Instances.empty());
    engine::Time::ReleaseTimeScale(&owner);
}

TEST_F(DisposableAudioTest, OverloadedPoolsDropIdleSourcesAfterFiveSeconds) {
    StartSdk("music");
    std::vector<engine::Ref<DisposableAudio>> all;
    // One more than the threshold, which makes the pool overloaded. Refs are stored because the
    // sources are destroyed while the vector still holds them.
    for (int i = 0; i < DisposableAudio::OVERLOADED_COUNT + 1; ++i)
        all.emplace_back(Play(Entry("Crowd", 0.5f)));
    EXPECT_EQ(DisposableAudio::LivingCount(), 21);
    // The clips end after 0.5 s, which leaves about 5.2 s of idling: past the short limit but far
    // from the usual 15 s. All the sources go, not just the one above the threshold.
    Advance(0.6 + 5.1);
    for (const auto& a : all)
        EXPECT_FALSE(a);
}

TEST_F(DisposableAudioTest, ALoopedClipKeepsItsSourceAndFamilyCountUntilStopped) {
    StartSdk("music");
    DisposableAudio* audio = Play(Entry("Siren", 0.5f, true, 1));
    ASSERT_NE(audio, nullptr);
    // Set after the play has begun, so the life timer has to look at the loop flag when it runs
    // out, not only at the start.
    audio->audioSource->loop = true;
    Advance(2.0);
    EXPECT_TRUE(audio->IsBusy());
    EXPECT_EQ(Count("Siren"), 1);
    EXPECT_EQ(Play(Entry("Siren", 0.5f, true, 1)), nullptr);
    audio->OnAudioClipEnd();
    EXPECT_FALSE(audio->IsBusy());
    EXPECT_EQ(Count("Siren"), 0);
    // A second release must not queue the source again, or two later plays would receive the same
    // one.
    audio->SetIsBusy(false);
    EXPECT_EQ(DisposableAudio::FreeInstances.size(), 1u) << "releasing twice queues once";
}

TEST_F(DisposableAudioTest, NothingPlaysWithEffectsOffOrWithoutAClip) {
    StartSdk("music");
    Corevane::KXDataManager::SetSoundEffect(false);
    EXPECT_EQ(Play(Entry("Hey", 1.f, true, 2)), nullptr);
    // The refusal comes before a count or a source is taken, so nothing has to be given back.
    EXPECT_EQ(Count("Hey"), 0);
    EXPECT_TRUE(DisposableAudio::Instances.empty());
    Corevane::KXDataManager::SetSoundEffect(true);
    SoundConfigSO::SoundInfo empty;
    EXPECT_EQ(Play(empty), nullptr);
}

TEST_F(DisposableAudioTest, AZeroPitchStillEndsItsLifeTimer) {
    StartSdk("music");
    DisposableAudio* audio = Play(Entry("Low", 0.01f, true, 1, 0.f));
    ASSERT_NE(audio, nullptr);
    // Clip length divided by a pitch of 0 would never end. The pitch is held above 0, and high
    // enough for the 0.01 s clip to finish within 1.5 s.
    EXPECT_GT(audio->audioSource->pitch, 0.f);
    Advance(1.5);
    EXPECT_FALSE(audio->IsBusy());
    EXPECT_EQ(Count("Low"), 0);
}

TEST_F(DisposableAudioTest, StopAllSoundsEmptiesThePoolAndDestroyedBusySourcesGiveTheirCountBack) {
    StartSdk("music");
    Play(Entry("Gunshot_01", 1.f, true, 4));
    Play(Entry("Gunshot_02", 0.1f, true, 4));
    // The 0.1 s variant has been released and the 1 s one still plays, so the stop meets one free
    // and one busy source.
    Advance(0.3);
    EXPECT_EQ(Count("Gunshot_"), 1);
    DisposableAudio::StopAllSounds();
    EXPECT_TRUE(DisposableAudio::Instances.empty());
    EXPECT_TRUE(DisposableAudio::FreeInstances.empty());
    // The lists are empty at once, but the busy source's count is checked only after the frame in
    // which its destruction completes. The next play has a cap of 1 and would be refused if that
    // count stayed.
    Step();
    EXPECT_EQ(Count("Gunshot_"), 0);
    EXPECT_NE(Play(Entry("Gunshot_03", 1.f, true, 1)), nullptr) << "no destroyed source is handed out";
}

TEST_F(DisposableAudioTest, PooledSourcesOutliveTheScene) {
    StartSdk("music");
    engine::Ref<DisposableAudio> audio = Play(Entry("Hey", 0.2f));
    ASSERT_TRUE(audio);
    // A fresh object lands in the current scene, so a differing scene shows that the source is
    // held elsewhere.
    EXPECT_TRUE(audio->gameObject().scene() != engine::GameObject::Create("Probe")->scene())
        << "kept with the objects that survive scene loads";
}

// The cut is at the first digit, not at a trailing number: "Step1a2" gives "Step". A name that
// starts with a digit gives the empty family.
TEST(DisposableAudioName, TheFamilyIsTheNameBeforeItsFirstDigit) {
    for (const auto& [name, family] : {std::pair{"Gunshot_02", "Gunshot_"},
                                       {"PoliceHey", "PoliceHey"},
                                       {"Step1a2", "Step"},
                                       {"9lives", ""},
                                       {"", ""}})
        EXPECT_EQ(DisposableAudio::GetTrimmedName(name), family) << name;
}

} // namespace
} // namespace player_test
