#include "game/tests/MenuFixture.h"

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "game/ButtonSound.h"
#include "game/MenuGame.h"
#include "game/MenuLose.h"
#include "game/MenuWin.h"
#include "player/SoundConfigSO.h"
#include "sdk/storage/ADataManager.h"
#include "sdk/storage/KXDataManager.h"

#include <gtest/gtest.h>

namespace game_test {
namespace {

// A round already in play on level 2, with Skip, its ad icon and Back attached, so a win shows up
// as level 3.
class InGameMenu : public MenuTest {
protected:
    void SetUp() override {
        SpawnReady();
        Karvex::ADataManager::SetInt(DataManager::LEVEL, 2);
        BuildScene({MapList(MakeMap(MapLayout()), false)});
        menuGame->bSkip = NewButton(menuGame->gameObject(), "Skip");
        menuGame->bBack = NewButton(menuGame->gameObject(), "Back");
        menuGame->adSkip = Child(menuGame->bSkip->gameObject(), "Ad");
        // Gives the menu a frame with its buttons attached before the round displays it.
        Step();
        game->StartRoundFromMenu();
        Step();
    }
    // Reads the reveal as a scale: 0 is hidden and 1 fully shown, while the button's object stays
    // active the whole time.
    float SkipScale() const { return menuGame->bSkip->transform().localScale().x; }
};

TEST_F(InGameMenu, SkipComesInFiveSecondsAfterEachDisplay) {
    ASSERT_EQ(game->state(), Game::States::Playing);
    EXPECT_TRUE(menuGame->bSkip->gameObject().activeSelf());
    EXPECT_TRUE(menuGame->bBack->gameObject().activeSelf());
    EXPECT_EQ(SkipScale(), 0.f);
    Advance(4.8);
    EXPECT_EQ(SkipScale(), 0.f);
    // Hidden and shown again: the delay starts over.
    menuGame->Hide();
    menuGame->Display();
    // A timer left over from the first display would fire 0.2 s into this wait, so a scale still
    // at 0 shows that hiding cancelled it.
    Advance(4.8);
    EXPECT_EQ(SkipScale(), 0.f) << "the first reveal was cancelled by the hide";
    // Brings the time since the second display to 5.5 s, enough for the 5 s delay and for the
    // button to reach full size.
    Advance(0.7);
    EXPECT_FLOAT_EQ(SkipScale(), 1.f);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "[MenuGame] skip shown"));
}

TEST_F(InGameMenu, SkipIsUsableOnlyWhileARewardedVideoIsReadyAndItsRewardWinsTheLevel) {
    Step();
    EXPECT_TRUE(menuGame->bSkip->IsInteractable());
    // The video for this press is already loaded: the reward flag decides how it ends, while the
    // fill flag acts on the load that follows it.
    mediation->rewardedScript.reward = false;
    mediation->rewardedScript.fill = false; // the next load fails
    menuGame->bSkip->Press();
    Step(3);
    EXPECT_EQ(game->state(), Game::States::Playing) << "no reward, no win";
    Step();
    EXPECT_FALSE(menuGame->bSkip->IsInteractable()) << "greyed while no video is ready";

    mediation->rewardedScript.fill = true;
    mediation->rewardedScript.reward = true;
    // Leaves time for a new load after the failed one; the button has to come back without any
    // call from the test.
    Advance(2.5);
    ASSERT_TRUE(menuGame->bSkip->IsInteractable());
    menuGame->bSkip->Press();
    Step(3);
    EXPECT_EQ(game->state(), Game::States::Win);
    // The unrewarded first video must add to neither count, so each key holds one event from the
    // second.
    EXPECT_EQ(CustomEvents("Reward Skip"), 1);
    EXPECT_EQ(CustomEvents("CorevaneInternal/RewardedAd/InGameSkip"), 1);
    EXPECT_EQ(data->GetLevel(), 3);
}

// The second press comes before a frame has run and must not start another trip home. The final
// state could not show a repeated transition, so the log entries are counted.
TEST_F(InGameMenu, BackGoesHomeThroughTheInterstitialOnce) {
    menuGame->bBack->Press();
    menuGame->bBack->Press();
    Step(3);
    EXPECT_EQ(game->state(), Game::States::Home);
    int homes = 0;
    for (const auto& e : log().entries())
        homes += e.message.find("[Game] state Playing -> Home") != std::string::npos ? 1 : 0;
    EXPECT_EQ(homes, 1);
}

// Starts on level 4 with Retry and Next attached, and leaves it to each test to start a round.
class LoseMenu : public MenuTest {
protected:
    void SetUp() override {
        SpawnReady();
        Karvex::ADataManager::SetInt(DataManager::LEVEL, 4);
        BuildScene({MapList(MakeMap(MapLayout()), false)});
        lose->bRetry = NewButton(lose->gameObject(), "Retry");
        lose->bNext = NewButton(lose->gameObject(), "Next");
        Step();
    }
    // Loses a round directly, without playing the level. It starts the round as the home menu
    // does, so a test that loses twice goes back home in between. The step lets the lose menu
    // appear.
    void LoseOnce() {
        game->StartRoundFromMenu();
        game->Lose();
        Step();
    }
};

TEST_F(LoseMenu, NextAppearsAfterTwoLossesInARowAndSkipsTheLevel) {
    LoseOnce();
    EXPECT_FALSE(lose->bNext->gameObject().activeSelf()) << "one loss: Retry only";
    lose->bRetry->Press();
    Step(3);
    ASSERT_EQ(game->state(), Game::States::Home);
    LoseOnce();
    ASSERT_EQ(game->multiLose(), 2);
    EXPECT_TRUE(lose->bNext->gameObject().activeSelf());
    // Skipping moves the saved level from 4 to 5 and clears the loss count, so the next single
    // loss offers Retry only.
    lose->bNext->Press();
    Step(3);
    EXPECT_EQ(game->state(), Game::States::Home);
    EXPECT_EQ(data->GetLevel(), 5);
    EXPECT_EQ(game->multiLose(), 0);
}

TEST_F(LoseMenu, ADoubleTapOnNextWhileTheInterstitialShowsAdvancesOneLevel) {
    // An interstitial that stays on screen until closed.
    mediation->interstitialScript.showSeconds = -1;
    ASSERT_FALSE(ads().ShowInterstitial(nullptr, -1, true)) << "the first request only opens the gate";
    Advance(25); // past the interstitial interval
    // With one loss already counted, the single LoseOnce below reaches the two that make Next
    // appear.
    game->SetMultiLose(1);
    LoseOnce();
    ASSERT_TRUE(lose->bNext->gameObject().activeSelf());
    lose->bNext->Press();
    EXPECT_FALSE(lose->bNext->IsInteractable());
    EXPECT_FALSE(lose->bRetry->IsInteractable()) << "the whole menu waits for the ad";
    // Both presses fall while the ad is still up. If this one counted, the level would end at 6
    // instead of 5.
    lose->bNext->Press();
    lose->bRetry->Press();
    Step(2);
    // With showSeconds at -1 the ad does not end by itself, so it is closed here to let the
    // waiting move home finish.
    ASSERT_TRUE(mediation->CloseAd());
    Step(3);
    EXPECT_EQ(data->GetLevel(), 5) << "one level skipped";
    EXPECT_EQ(game->state(), Game::States::Home);
    LoseOnce();
    EXPECT_TRUE(lose->bRetry->IsInteractable()) << "shown again, the menu's buttons work again";
}

// The win itself takes the level from 4 to 5. Next must only go home, as a second advance would
// give 6.
TEST_F(LoseMenu, WinMenuNextGoesHome) {
    win->bNext = NewButton(win->gameObject(), "Next");
    Step();
    game->StartRoundFromMenu();
    game->Win();
    Step();
    win->bNext->Press();
    Step(3);
    EXPECT_EQ(game->state(), Game::States::Home);
    EXPECT_EQ(data->GetLevel(), 5);
}

// ButtonSound per A/B sample: the click sound only in "sound-only" and "music".
class ButtonSounds : public MenuTest {};

// Each case gets cleared prefs and its own SDK, with the sample saved before the SDK is spawned,
// so nothing carries over from the case before.
TEST_F(ButtonSounds, PlayOnlyInTheRichSoundSamples) {
    struct Case {
        const char* sample;
        bool cancel;
        const char* clip; // nullptr: silent
    };
    const Case cases[] = {
        {"1-control", false, nullptr}, {"1-sound-only", false, "ClickUI"}, {"1-music", true, "CancelUI"}};
    auto config = std::make_shared<SoundConfigSO>();
    config->clickUI.clip = engine::Resources::Load<engine::AudioClip>("Sounds/Effects/ClickUI");
    config->cancelUI.clip = engine::Resources::Load<engine::AudioClip>("Sounds/Effects/CancelUI");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        if (Corevane::KXManager::instance)
            engine::DestroyImmediate(&Corevane::KXManager::instance->gameObject());
        engine::Prefs::DeleteAll();
        // Has to follow DeleteAll, which would wipe the sample.
        Corevane::KXDataManager::SetPlayerSample(c.sample);
        auto adsConfig = AdsConfig();
        adsConfig->ABSamples = {"sound-only", "music"};
        SpawnReady(adsConfig);
        engine::GameObject* holder = engine::GameObject::Create(std::string("Holder") + c.sample);
        engine::Button* button = NewButton(*holder, "Button");
        auto* sound = button->gameObject().AddComponent<ButtonSound>();
        sound->button = button;
        sound->soundConfig = config;
        sound->isCancel = c.cancel;
        // Wakes again with the fields set (added before them, it found no button).
        sound->Awake();
        // Playing sources are compared before and after the press, so those already playing for
        // another reason do not matter.
        int before = 0;
        for (auto* s : engine::FindObjectsByType<engine::AudioSource>())
            before += s->isPlaying() ? 1 : 0;
        button->Press();
        int after = 0;
        for (auto* s : engine::FindObjectsByType<engine::AudioSource>())
            after += s->isPlaying() ? 1 : 0;
        EXPECT_EQ(after, before + (c.clip ? 1 : 0));
        // The effect just played is held back for 0.03 s: that tells which one it was.
        Corevane::SoundManager& sounds = *Corevane::KXManager::instance->soundManager;
        for (const char* name : {"ClickUI", "CancelUI"}) {
            // The null check comes first because comparing a string with a null pointer is
            // undefined.
            const bool justPlayed = c.clip && std::string(name) == c.clip;
            // A null result means the effect was held back. After the cancel case CancelUI must
            // give null and ClickUI must play; after the control case both must play.
            EXPECT_EQ(sounds.PlayEffect(name, 1.f, std::string(), 0.03f) == nullptr, justPlayed) << name;
        }
        engine::DestroyImmediate(holder);
    }
}

} // namespace
} // namespace game_test
