/*
 * Exercises MovementSound by triggering its effects and then inspecting the audio objects that
 * result. A test starts the map and the SDK with a named sample, puts a MovementSound on the
 * player's character or on a separate bot object, and fires sounds through direct calls, character
 * events or animation events. Effects played by the SDK are recognised by the name of their
 * source's object, while capped bot sounds are found in the shared lists of DisposableAudio. The
 * sample passed to the helpers decides which sounds are expected, so a test picks it before
 * anything plays.
 */
#include "engine/animation/AnimationEvent.h"
#include "engine/core/ObjectOps.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "player/MovementSound.h"
#include "player/tests/SoundFixture.h"

#include <gtest/gtest.h>

namespace player_test {
namespace {

// The player's MovementSound on the character (with the shipped sound configuration), or a bot's
// on an object of its own.
class MovementSoundTest : public SoundTest {
protected:
    // Loads just the configuration; the map and the SDK wait for PlayerSound or BotSound, because
    // the sample differs from test to test.
    void SetUp() override { config = engine::Resources::Load<SoundConfigSO>("Sounds/SoundConfig"); }

    // Fills in isPlayer, the character and the assets between AddComponent and Step, so that the
    // component's first frame already finds them set.
    MovementSound* PlayerSound(const std::string& sample) {
        StartOn();
        StartSdk(sample);
        MovementSound* s = character->gameObject().AddComponent<MovementSound>();
        s->isPlayer = true;
        s->character = character;
        Setup(*s);
        Step();
        return s;
    }
    // Leaves isPlayer and character at their defaults, which is what makes this a bot. The
    // position (2, 0, 5) is checked again later as the place of the pooled sound.
    MovementSound* BotSound(const std::string& sample) {
        StartOn();
        StartSdk(sample);
        engine::GameObject* bot = engine::GameObject::Create("Bot");
        bot->transform().SetPosition({2, 0, 5});
        MovementSound* s = bot->AddComponent<MovementSound>();
        Setup(*s);
        Step();
        return s;
    }
    // A layer mask holds one bit per layer, so the layer index has to be shifted: index 8 would
    // give the mask 256.
    void Setup(MovementSound& s) {
        s.soundConfig = config;
        s.disposableAudioPrefab = OneShot();
        s.metalLayerMask = 1 << engine::LayerMask::NameToLayer("Metal");
    }

    // The SDK's playing source of the effect named `name`, or nullptr.
    static engine::AudioSource* Playing(const std::string& name) {
        // A source that exists but has stopped is skipped, so nullptr can mean that the effect
        // never started or that it has ended.
        for (engine::AudioSource* s : engine::FindObjectsByType<engine::AudioSource>(true))
            if (s->gameObject().name() == "AudioSourceEffects-" + name && s->isPlaying())
                return s;
        return nullptr;
    }
    // Names of the SDK effects playing now.
    static std::vector<std::string> PlayingEffects() {
        std::vector<std::string> out;
        // Searching with rfind from position 0 is a starts-with test. The prefix is 19 characters
        // long, the same number that substr cuts off, so "AudioSourceEffects-Climb" gives "Climb";
        // the two must change together.
        for (engine::AudioSource* s : engine::FindObjectsByType<engine::AudioSource>(true))
            if (s->gameObject().name().rfind("AudioSourceEffects-", 0) == 0 && s->isPlaying())
                out.push_back(s->gameObject().name().substr(19));
        return out;
    }
    // Needed for effects with several variants. The underscore in a prefix matters: "Footstep_"
    // does not match a name beginning with "FootstepMetal_".
    static bool AnyStarting(const std::string& prefix) {
        for (const std::string& n : PlayingEffects())
            if (n.rfind(prefix, 0) == 0)
                return true;
        return false;
    }

    // True when an SDK effect whose name starts with `prefix` was played at some point.
    static bool Played(const std::string& prefix) {
        // Leaves out isPlaying on purpose, so an effect that has finished still counts as long as
        // its source object exists. That suits short sounds that may end before the check.
        for (engine::AudioSource* s : engine::FindObjectsByType<engine::AudioSource>(true))
            if (s->gameObject().name().rfind("AudioSourceEffects-" + prefix, 0) == 0)
                return true;
        return false;
    }

    // Handed to the component by Setup, and read by the tests for the volumes and caps they
    // expect.
    std::shared_ptr<SoundConfigSO> config;
};

TEST_F(MovementSoundTest, TheShippedConfigurationNamesEveryClip) {
    ASSERT_NE(config, nullptr);
    const std::vector<const SoundConfigSO::SoundInfo*> singles = {&config->riotMusic,
                                                                  &config->parkourMusic,
                                                                  &config->squidMusic,
                                                                  &config->climb,
                                                                  &config->landMetal,
                                                                  &config->land,
                                                                  &config->protectionBreak,
                                                                  &config->electrified,
                                                                  &config->carDrive,
                                                                  &config->carCrash,
                                                                  &config->bump,
                                                                  &config->speedBoost,
                                                                  &config->gliderStart,
                                                                  &config->gliderContinuous,
                                                                  &config->windJump,
                                                                  &config->rollers,
                                                                  &config->hit,
                                                                  &config->combo,
                                                                  &config->woosh,
                                                                  &config->sliding,
                                                                  &config->crowdRiot,
                                                                  &config->goldenKeyPickup,
                                                                  &config->policeWhistle,
                                                                  &config->policeShout,
                                                                  &config->policeHey,
                                                                  &config->policeDeath,
                                                                  &config->clickUI,
                                                                  &config->cancelUI,
                                                                  &config->winJingle};
    for (const auto* e : singles)
        EXPECT_NE(e->clip, nullptr);
    // The emptiness check comes first because the loop over an empty list would pass without
    // testing anything.
    for (const auto* list :
         {&config->footsteps, &config->footstepsMetal, &config->jumps, &config->gunshots}) {
        EXPECT_FALSE(list->empty());
        for (const auto& e : *list)
            EXPECT_NE(e.clip, nullptr);
    }
    // This clip is loaded by path and not through the configuration. The player's jump fallback
    // outside the samples plays under the same name.
    EXPECT_NE(engine::Resources::Load<engine::AudioClip>("Sounds/Effects/Jumping"), nullptr);
}

TEST_F(MovementSoundTest, StepsSoundAsMetalOverTheMetalLayer) {
    MovementSound* s = PlayerSound("music");
    s->StepSoundEffect();
    EXPECT_TRUE(AnyStarting("Footstep_")) << ::testing::PrintToString(PlayingEffects());
    EXPECT_FALSE(AnyStarting("FootstepMetal_"));
    engine::GameObject* plate = engine::GameObject::Create("Metal");
    plate->SetLayer(engine::LayerMask::NameToLayer("Metal"));
    // The plate is 0.1 high and centred 0.05 below the character's position, so its top face lies
    // exactly at that height.
    plate->transform().SetPosition(Position() + Vector3(0, -0.05f, 0));
    plate->AddComponent<engine::BoxCollider>()->SetSize({2, 0.1f, 2});
    // Hands the plate's new placement to physics at once, so that the next step sound can find the
    // metal under the character.
    engine::Physics::SyncTransforms();
    Advance(0.1);
    s->StepSoundEffect();
    EXPECT_TRUE(AnyStarting("FootstepMetal_"));
    s->LandSoundEffect();
    EXPECT_NE(Playing("LandMetal"), nullptr);
}

TEST_F(MovementSoundTest, ThePlayersSoundsGoThroughTheSdkPositionedOnTheCharacter) {
    MovementSound* s = PlayerSound("sound-only");
    s->ClimbSoundEffect();
    engine::AudioSource* climb = Playing("Climb");
    ASSERT_NE(climb, nullptr);
    // Being a child of the character's transform keeps the sound with the character as it moves.
    EXPECT_EQ(climb->transform().parent(), &character->transform());
    EXPECT_FLOAT_EQ(climb->maxDistance, MovementSound::DEFAULT_SPATIALIZED_RANGE) << "the entry gives 0";
    EXPECT_FALSE(climb->loop);
    s->StepSoundEffect();
    EXPECT_TRUE(DisposableAudio::Instances.empty()) << "the player's capped steps never use the pool";
    // The drive sound is a state and not a one-shot: true starts a looping source and false has to
    // stop it, whereas the climb sound above does not loop.
    s->OnDriveUpdate(true);
    ASSERT_NE(Playing("CarDrive"), nullptr);
    EXPECT_TRUE(Playing("CarDrive")->loop);
    s->OnDriveUpdate(false);
    EXPECT_EQ(Playing("CarDrive"), nullptr);
}

TEST_F(MovementSoundTest, CharacterEventsReachTheHandlersUntilTheComponentGoes) {
    MovementSound* s = PlayerSound("music");
    character->OnJump.Raise();
    EXPECT_TRUE(AnyStarting("Jump_"));
    character->OnSpeedBoost.Raise();
    EXPECT_NE(Playing("SpeedBoost"), nullptr);
    character->OnSlideUpdate.Raise(true);
    EXPECT_TRUE(s->Sliding);
    EXPECT_NE(Playing("Sliding"), nullptr);
    character->OnSlideUpdate.Raise(false);
    EXPECT_EQ(Playing("Sliding"), nullptr);
    // Destruction takes effect within this call, so the event raised next shows that the handlers
    // were removed with the component. The pointer s must not be used from here on.
    engine::DestroyImmediate(s);
    character->OnProtectionBreak.Raise();
    EXPECT_EQ(Playing("ProtectionBreak"), nullptr);
}

TEST_F(MovementSoundTest, AnimationEventsOfTheModelDriveStepsAndMovement) {
    MovementSound* s = PlayerSound("music");
    // The avatar's own controller, run by hand: the model sits on a child of the character.
    character->SetEnabled(false);
    animator->SetBool("Falling", false);
    animator->SetBool("Moving", true);
    // Long enough for the animator to reach the run state and pass some of its footstep events.
    Advance(1.0);
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"))
        << animator->GetCurrentAnimatorStateInfo(0).name;
    EXPECT_TRUE(s->Moving()) << "OnMovementStart from the run state";
    // Asks Played and not Playing, since a footstep may already have ended.
    EXPECT_TRUE(Played("Footstep_")) << "steps from the run state's events";
    animator->SetBool("Moving", false);
    Advance(0.5);
    EXPECT_FALSE(s->Moving()) << "OnMovementStop from the idles";
}

TEST_F(MovementSoundTest, EachHandlerAnswersItsAnimationEventByName) {
    PlayerSound("music");
    // Effects match by prefix and stay marked as played, so no row may start with the name of an
    // effect from an earlier row. "Land" would also accept "LandMetal".
    const std::pair<const char*, const char*> rows[] = {{"StepSoundEffect", "Footstep_"},
                                                        {"ClimbSoundEffect", "Climb"},
                                                        {"JumpSoundEffect", "Jump_"},
                                                        {"GliderSoundEffect", "GliderStart"},
                                                        {"LandSoundEffect", "Land"}};
    for (const auto& [function, effect] : rows) {
        // Checked before the event is raised, so that the second check can be credited to this
        // event and not to an earlier row.
        EXPECT_FALSE(Played(effect)) << function;
        engine::AnimationEvent e;
        e.functionName = function;
        animator->onAnimationEvent.Raise(e);
        EXPECT_TRUE(Played(effect)) << function;
    }
}

TEST_F(MovementSoundTest, OutsideTheSamplesOnlyThePlayersTwoFallbacksPlay) {
    MovementSound* s = PlayerSound("control");
    s->StepSoundEffect();
    s->ClimbSoundEffect();
    EXPECT_TRUE(PlayingEffects().empty());
    s->JumpSoundEffect();
    EXPECT_NE(Playing("Jumping"), nullptr);
    s->LandSoundEffect();
    EXPECT_NE(Playing("Land"), nullptr);
    s->playSounds = false;
    // The first jump sound must have ended before the next check, because Playing could not tell
    // it from a new one.
    Advance(0.5);
    s->JumpSoundEffect();
    EXPECT_EQ(Playing("Jumping"), nullptr) << "the master switch";
}

TEST_F(MovementSoundTest, BotsAreSilentOutsideTheSamplesAndPoolTheirCappedEntries) {
    MovementSound* bot = BotSound("control");
    bot->JumpSoundEffect();
    bot->LandSoundEffect();
    bot->StepSoundEffect();
    EXPECT_TRUE(PlayingEffects().empty());
    EXPECT_TRUE(DisposableAudio::Instances.empty());

    // The manager is reached through a single static instance, so the one running the "control"
    // sample is destroyed before another is started with "music".
    if (Corevane::KXManager* old = Corevane::KXManager::instance.Get())
        engine::DestroyImmediate(&old->gameObject());
    StartSdk("music");
    bot->StepSoundEffect();
    ASSERT_EQ(DisposableAudio::Instances.size(), 1u) << "a capped footstep goes through the pool";
    DisposableAudio* audio = DisposableAudio::Instances.front().Get();
    // The expected volume is the entry's own times the bot multiplier: 0.8 with a multiplier of
    // 0.5 would give 0.4. Reading the first entry relies on whichever footstep variant was picked
    // having the same volume.
    EXPECT_FLOAT_EQ(audio->audioSource->volume,
                    config->footsteps.front().volume * config->aiVolumeMultiplier);
    EXPECT_EQ(audio->transform().position(), Vector3(2, 0, 5));
    // Together with the call above this makes seven requests, so the check below needs a cap of at
    // most seven. Instances are counted under the family name "Footstep_", not per clip.
    for (int i = 0; i < 6; ++i)
        bot->StepSoundEffect();
    EXPECT_EQ(DisposableAudio::ActiveInstances["Footstep_"],
              static_cast<int32_t>(config->footsteps.front().maxInstances))
        << "refused at the family cap";
    bot->ClimbSoundEffect();
    EXPECT_NE(Playing("Climb"), nullptr) << "an entry without a cap plays through the SDK";
}

TEST_F(MovementSoundTest, TakingOffPlaysTheWindOnceAndLandingStopsItAndTheGlider) {
    MovementSound* s = PlayerSound("music");
    // The argument tells whether the character is on the ground, so false means taking off and
    // Falling becomes true.
    s->OnFallUpdate(false);
    EXPECT_TRUE(s->WindPlaying);
    EXPECT_TRUE(s->Falling());
    EXPECT_NE(Playing("WindJump"), nullptr);
    s->GliderSoundEffect();
    EXPECT_TRUE(s->GliderPlaying);
    EXPECT_FALSE(s->WindPlaying) << "the glider takes over from the wind";
    EXPECT_EQ(Playing("WindJump"), nullptr);
    ASSERT_NE(Playing("GliderContinuous"), nullptr);
    EXPECT_TRUE(Playing("GliderContinuous")->loop);
    s->OnFallUpdate(true);
    EXPECT_FALSE(s->GliderPlaying);
    EXPECT_EQ(Playing("GliderContinuous"), nullptr);

    // Takes off a second time so that the wind is playing again and climbing has something to
    // stop.
    s->OnFallUpdate(false);
    s->ClimbSoundEffect();
    EXPECT_FALSE(s->WindPlaying) << "climbing stops the wind";
    EXPECT_EQ(Playing("WindJump"), nullptr);
}

TEST_F(MovementSoundTest, TheRollersLoopFollowsMovingAndFalling) {
    MovementSound* s = PlayerSound("music");
    s->OnRollersUpdate(true);
    // The loop sounds while the bonus is held, the character moves and it is not falling. State
    // carries over from row to row, so the order matters: landing restarts the loop because moving
    // stayed true throughout the fall.
    struct Row {
        const char* what;
        bool moving, falling, playing;
    } rows[] = {{"start moving", true, false, true},
                {"stop", false, false, false},
                {"move again", true, false, true},
                {"fall", true, true, false},
                {"land while moving", true, false, true}};
    for (const Row& r : rows) {
        Advance(0.05); // past the SDK's per-name rate limit
        s->SetMoving(r.moving);
        s->SetFalling(r.falling);
        EXPECT_EQ(s->RollersPlaying, r.playing) << r.what;
        EXPECT_EQ(Playing("Rollers") != nullptr, r.playing) << r.what;
    }
    s->OnRollersUpdate(false);
    EXPECT_EQ(Playing("Rollers"), nullptr) << "losing the bonus stops the loop at once";
    EXPECT_TRUE(s->RollersPlaying) << "the flag stays until the next change";
    // Death clears the moving state, which the last row left true.
    s->OnDeath();
    EXPECT_FALSE(s->Moving());
}

} // namespace
} // namespace player_test
