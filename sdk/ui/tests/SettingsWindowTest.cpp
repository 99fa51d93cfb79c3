/*
 * Exercises the settings window from creation to teardown: which rows the configuration shows, how
 * sliders, toggles and language buttons act on the managers behind them, and who can reach the
 * debug window. Most tests spawn the window, operate its controls and read the result from the
 * sound manager, the stored data or recorded haptics and links. Build type, screen size and stored
 * switches are set before spawning, as the window takes them into account when it is made. Tests
 * that need several windows destroy the manager object and step before spawning again.
 */
#include "engine/core/Application.h"
#include "engine/ui/CanvasScaler.h"
#include "sdk/core/KXConfig.h"
#include "sdk/sound/SoundManager.h"
#include "sdk/storage/ADataManager.h"
#include "sdk/storage/KXDataManager.h"
#include "sdk/ui/tests/SdkUiFixture.h"

using namespace Karvex::Corevane;
using Karvex::ADataManager;

namespace {

class SettingsWindowTest : public sdk_test::SdkUiTest {
protected:
    SoundManager& sound() { return *KXManager::instance->soundManager.Get(); }
};

TEST_F(SettingsWindowTest, WindowIsMadeHiddenAndShowsOnItsOptionRows) {
    SettingsWindow& w = SpawnWindow();
    EXPECT_FALSE(w.gameObject().activeSelf()) << "made hidden";
    // Goes through the manager, the route a game would use, while most other tests call Show on
    // the window itself.
    KXManager::instance->settingManager->Show();
    EXPECT_TRUE(Shown(&w.gameObject()));
    EXPECT_TRUE(Shown(w.buttonsParent));
    EXPECT_FALSE(Shown(w.langsContent));
    // Closing hides the window and keeps it, which is why the reference can still be read on the
    // next line.
    w.bClose->Press();
    EXPECT_FALSE(w.gameObject().activeSelf());
}

TEST_F(SettingsWindowTest, PanelVisibilityFollowsTheConfiguration) {
    struct Case {
        const char* what;
        bool effects, music, haptics;
        std::vector<std::string> languages;
        bool panel, lang;
    };
    // The panel shows when at least one of its rows has something to offer. Languages count from
    // two upwards: with "EN" alone the language button is hidden, and the panel appears only if
    // sound, music or haptics is on. The last case has no languages at all.
    const Case cases[] = {
        {"everything off, one language", false, false, false, {"EN"}, false, false},
        {"only languages", false, false, false, {"EN", "FR"}, true, true},
        {"only haptics", false, false, true, {"EN"}, true, false},
        {"only music", false, true, false, {}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto config = UiConfig();
        config->SoundEffect = c.effects;
        config->SoundMusic = c.music;
        config->Vibration = c.haptics;
        SettingsWindow& w = SpawnWindow(config, c.languages);
        w.Show();
        EXPECT_EQ(Shown(w.panelBts), c.panel);
        EXPECT_EQ(Shown(w.soundEffectsParent), c.effects);
        EXPECT_EQ(Shown(w.soundMusicParent), c.music);
        EXPECT_EQ(Shown(w.bVibration), c.haptics);
        EXPECT_EQ(Shown(w.bLang), c.lang);
        // The step lets the destruction finish, so the next case does not start beside the old
        // manager.
        engine::Destroy(&KXManager::instance->gameObject());
        Step();
    }
}

TEST_F(SettingsWindowTest, LanguageListHasOneSelectorPerLanguage) {
    SettingsWindow& w = SpawnWindow(UiConfig(), {"EN", "FR", "DE"});
    w.Show();
    ASSERT_EQ(w.langSelectors.size(), 3u);
    // Selectors keep the catalogue's order, so index 2 of EN, FR, DE is "DE".
    EXPECT_EQ(w.langSelectors[2]->lang(), "DE");
    // Being children of the list, the selectors are hidden and shown together with it.
    EXPECT_EQ(w.langSelectors[2]->transform().parent(), &w.langsContent->transform());

    w.bLang->Press();
    EXPECT_FALSE(Shown(w.buttonsParent));
    EXPECT_TRUE(Shown(w.langsContent));
    // One press does three things: it changes the language, updates the flag on the language
    // button and goes back to the option rows.
    w.langSelectors[1]->bLang->Press();
    EXPECT_EQ(KXManager::instance->i18nManager->GetLanguage(), "FR");
    EXPECT_EQ(w.iLang->sprite(), KXManager::instance->i18nManager->GetLangSprite("FR"));
    EXPECT_TRUE(Shown(w.buttonsParent));
    EXPECT_FALSE(Shown(w.langsContent));
}

TEST_F(SettingsWindowTest, VersionTextShowsTheSampleOnlyWhenThereIsOne) {
    // The expected text is spelled out here, two spaces included, because the checks further down
    // compare the label with VersionText itself.
    EXPECT_EQ(SettingsWindow::VersionText("1.4.0", ""), std::string("v1.4.0  sdk") + KXConfig::VERSION);
    EXPECT_EQ(SettingsWindow::VersionText("1.4.0", "1-music"),
              std::string("v1.4.0  sdk") + KXConfig::VERSION + " (1-music)");

    auto noSamples = UiConfig();
    // Without configured samples the player's sample is empty, and the label has no brackets.
    noSamples->ABSamples.clear();
    SettingsWindow& w = SpawnWindow(noSamples);
    EXPECT_EQ(w.tVersion->text(), SettingsWindow::VersionText(engine::Application::Version(), ""));
    engine::Destroy(&KXManager::instance->gameObject());
    Step();
    ADataManager::DeleteAll(true); // the empty sample drawn above stays stored otherwise

    SettingsWindow& sampled = SpawnWindow();
    // The sample is drawn at run time, so it is read from the manager instead of being written
    // into the test.
    const std::string sample = KXManager::instance->abTestingManager->GetPlayerSample();
    // An empty sample would turn the check below into a repeat of the one above.
    ASSERT_FALSE(sample.empty());
    EXPECT_EQ(sampled.tVersion->text(), SettingsWindow::VersionText(engine::Application::Version(), sample));
}

TEST_F(SettingsWindowTest, ScreenFitMatchesHeightOnWideScreens) {
    // The size has to be in place before the window is made, since the fit is read straight after
    // spawning. Here the screen is twice as wide as it is high.
    engine::UiScreen::SetSize(2000.f, 1000.f);
    SettingsWindow& w = SpawnWindow();
    EXPECT_FLOAT_EQ(w.GetComponent<engine::CanvasScaler>()->matchWidthOrHeight(), 0.69f);
}

TEST_F(SettingsWindowTest, SliderAndToggleSetEachOtherWithoutTheSnap) {
    SettingsWindow& w = SpawnWindow();
    w.Show();
    ASSERT_TRUE(w.bSoundEffect->isOn());

    // Zero on the slider means muted, so the toggle must follow and switch off.
    w.sSoundEffect->SetValue(0.f);
    EXPECT_FALSE(w.bSoundEffect->isOn());
    // The step comes before the tint is read, so the mark has been updated for the new state. Full
    // alpha while the toggle is off means that the mark is drawn when muted.
    Step();
    EXPECT_EQ(w.bSoundEffect->graphic()->transitionTint().a, 1.f)
        << "the inverted mark shows the muted state";
    EXPECT_FLOAT_EQ(sound().GetEffectsVolume(), 0.f);
    EXPECT_FALSE(sound().AreEffectsEnabled());

    // Leaving zero switches the toggle on, and a toggle switched on by hand moves its slider to
    // 10. That reaction must be held back here, or the chosen 3 would be lost. The slider runs
    // from 0 to 10 and the volume from 0 to 1, so 3 gives 0.3.
    w.sSoundEffect->SetValue(3.f);
    EXPECT_TRUE(w.bSoundEffect->isOn());
    EXPECT_FLOAT_EQ(w.sSoundEffect->value(), 3.f) << "the toggle must not snap the slider to 10";
    EXPECT_FLOAT_EQ(sound().GetEffectsVolume(), 0.3f);
    EXPECT_TRUE(sound().AreEffectsEnabled());

    // The toggle itself still moves the slider to its ends.
    w.bSoundMusic->SetIsOn(false);
    EXPECT_FLOAT_EQ(w.sSoundMusic->value(), 0.f);
    EXPECT_FALSE(sound().IsMusicEnabled());
    w.bSoundMusic->SetIsOn(true);
    // Switched by hand, the toggle does move the slider: off gives 0, on gives 10, which is full
    // volume.
    EXPECT_FLOAT_EQ(w.sSoundMusic->value(), 10.f);
    EXPECT_FLOAT_EQ(sound().GetMusicVolume(), 1.f);
    // The toggle is already on, so going from 10 to 2 changes the volume to 0.2 and leaves the
    // toggle alone.
    w.sSoundMusic->SetValue(2.f);
    EXPECT_FLOAT_EQ(sound().GetMusicVolume(), 0.2f);
    EXPECT_TRUE(w.bSoundMusic->isOn());
}

TEST_F(SettingsWindowTest, HapticsToggleStoresTheSwitchAndPlaysALightImpact) {
    SettingsWindow& w = SpawnWindow();
    w.Show();
    // Switched off first, so that switching on below is a real change whatever the starting state.
    // The recorder is cleared afterwards to count from there.
    w.bVibration->SetIsOn(false);
    haptics().Clear();
    Advance(0.1);
    w.bVibration->SetIsOn(true);
    EXPECT_TRUE(KXDataManager::GetVibration());
    EXPECT_EQ(haptics().CountOf(engine::HapticPreset::LightImpact), 1) << "felt once switched on";
    Advance(0.1);
    w.bVibration->SetIsOn(false);
    EXPECT_FALSE(KXDataManager::GetVibration());
    // The count runs on from the clear above, so staying at 1 means that switching off added no
    // impact.
    EXPECT_EQ(haptics().CountOf(engine::HapticPreset::LightImpact), 1) << "not felt when switched off";
}

TEST_F(SettingsWindowTest, HapticsToggleStartsAtTheStoredSwitch) {
    for (bool stored : {true, false}) {
        // Stored before the window is made, and read back without calling Show, so the toggle must
        // take its state during creation.
        KXDataManager::SetVibration(stored);
        SettingsWindow& w = SpawnWindow();
        EXPECT_EQ(w.bVibration->isOn(), stored);
        engine::Destroy(&KXManager::instance->gameObject());
        Step();
    }
}

TEST_F(SettingsWindowTest, DoubleTapOnTheVersionOpensTheDebugWindowInTestBuilds) {
    SetBuild(engine::InstallMode::DeveloperBuild, false);
    SettingsWindow& w = SpawnWindow();
    w.Show();
    // The taps fall at 0, 0.35 and 0.60 s. The first gap is too long and the second, 0.25 s, is
    // short enough, so a late tap must count as the start of a new pair.
    TapVersion(0.35);
    TapVersion();
    EXPECT_FALSE(debug().gameObject().activeSelf()) << "0.35 s apart";
    Advance(0.25);
    TapVersion();
    EXPECT_TRUE(debug().gameObject().activeSelf()) << "a third tap 0.25 s after the second";

    // Hidden again so that the last check can only pass through a fresh opening.
    debug().Hide();
    Advance(0.25);
    TapVersion(0.25);
    TapVersion();
    EXPECT_TRUE(debug().gameObject().activeSelf()) << "0.25 s apart";
}

TEST_F(SettingsWindowTest, ReleaseBuildsHaveNoWayIntoTheDebugWindow) {
    SetBuild(engine::InstallMode::Store, false);
    SettingsWindow& w = SpawnWindow();
    w.Show();
    EXPECT_FALSE(w.bVersion->interactable());
    for (int i = 0; i < 4; ++i) {
        // Invoking the event directly bypasses the disabled button, so the handler itself has to
        // refuse. The clicks are 0.1 s apart, well within the 0.25 s that opens the window in test
        // builds.
        w.bVersion->onClick.Invoke(); // even a click that got through
        Advance(0.1);
    }
    EXPECT_FALSE(debug().gameObject().activeSelf());
    // Enabled by other means, it closes at once.
    ADataManager::SetBool(SettingsDebugWindow::DEBUG_OPENED, true);
    // The unlocked flag is stored by now, so the build type alone must be what closes the window.
    debug().gameObject().SetActive(true);
    EXPECT_FALSE(debug().gameObject().activeSelf());
    EXPECT_FALSE(Shown(debug().cheatsWindow));
}

TEST_F(SettingsWindowTest, PrivacyButtonOpensThePrivacyPage) {
    SettingsWindow& w = SpawnWindow();
    w.Show();
    w.bDataPrivacy->Press();
    Step(2);
    ASSERT_FALSE(links->opened().empty());
    EXPECT_EQ(links->opened().back(), "https://privacy.test/policy");
}

} // namespace

namespace {

TEST_F(SettingsWindowTest, ConfigurationCanReplaceTheWindowTemplate) {
    auto custom = engine::Prefab::Create("CustomSettings");
    // A replacement template has to carry the SettingsWindow component, because that is what the
    // manager takes from the copy.
    custom->root()->AddComponent<SettingsWindow>();
    struct Case {
        const char* what;
        bool override;
        std::shared_ptr<engine::Prefab> prefab;
        const char* expected;
    };
    // The replacement is used when the switch is on and a template is given. With either one
    // missing, the default template is used.
    const Case cases[] = {
        {"override with a template", true, custom, "CustomSettings(Clone)"},
        {"override without a template", true, nullptr, "SettingsWindow(Clone)"},
        {"template without the switch", false, custom, "SettingsWindow(Clone)"},
    };
    for (const auto& c : cases) {
        auto config = UiConfig();
        config->overrideSettingsWindow = c.override;
        config->newSettingsWindowPrefab = c.prefab;
        // The copy's name is its template's name plus "(Clone)", which tells which of the two was
        // used.
        EXPECT_EQ(SpawnWindow(config).gameObject().name(), c.expected) << c.what;
        engine::Destroy(&KXManager::instance->gameObject());
        Step();
    }
}

TEST_F(SettingsWindowTest, MissingTemplateLeavesNoWindowAndShowIsHarmless) {
    // Set up without SpawnWindow, which supplies a template and dereferences the window it
    // expects.
    SpawnSdk(UiConfig(), [](engine::GameObject& go) { go.AddComponent<SettingManager>(); });
    SettingManager* settings = KXManager::instance->settingManager.Get();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->settingsWindow);
    // With no window there is nothing to show, and the call has to return normally for the test to
    // go on.
    settings->Show();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "SettingManager: no settings window template"));
}

} // namespace
