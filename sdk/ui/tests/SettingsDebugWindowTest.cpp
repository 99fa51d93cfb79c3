/*
 * Drives the debug window as a tester would: past the access code, through the sample chooser, and
 * into the tool buttons with their input popup. Every test starts in a developer build. Open()
 * spawns the settings window and activates the debug window, by default with the unlocked flag
 * already stored; Tool() and Enter() then work on the buttons it holds. Effects are read back from
 * the stored data, the ads manager, the time scale and the log.
 */
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferencesStore.h"
#include "sdk/core/ABTestingManager.h"
#include "sdk/core/KXConfig.h"
#include "sdk/storage/ADataManager.h"
#include "sdk/storage/KXDataManager.h"
#include "sdk/ui/KXDebugSettings.h"
#include "sdk/ui/tests/SdkUiFixture.h"

using namespace Karvex::Corevane;
using Karvex::ADataManager;

namespace {

class SettingsDebugWindowTest : public sdk_test::SdkUiTest {
protected:
    // Set before any window exists, because in a store build the debug window closes as soon as it
    // is activated.
    SettingsDebugWindowTest() { SetBuild(engine::InstallMode::DeveloperBuild, false); }

    // Opens the debug window, past the access popup when `unlocked`.
    SettingsDebugWindow& Open(bool unlocked = true) {
        SettingsWindow& w = SpawnWindow();
        // The flag has to be stored before the activation below, which opens on the tools when it
        // is set and on the access popup when it is not.
        if (unlocked)
            ADataManager::SetBool(SettingsDebugWindow::DEBUG_OPENED, true);
        w.Show();
        w.debugWindow->gameObject().SetActive(true);
        return debug();
    }
    // The tool button titled `title`.
    engine::Button* Tool(const std::string& title) {
        // Tool buttons are found by object name, which equals their title. The result is null when
        // none matches, so Enter needs a title that exists.
        for (engine::Button* b : debug().cheatsContent->GetComponentsInChildren<engine::Button>(true))
            if (b->gameObject().name() == title)
                return b;
        return nullptr;
    }
    engine::Color InputColor() { return debug().pwdInput->textComponent()->color(); }
    // Enters `text` in the input popup of tool `title` and presses OK.
    void Enter(const std::string& title, const std::string& text) {
        // Pressing the tool opens the popup with the current value, which the new text then
        // replaces. A refused entry leaves the popup open, so the caller has to cancel it.
        Tool(title)->Press();
        debug().customInput->SetText(text);
        debug().bInputOk->Press();
    }
};

TEST_F(SettingsDebugWindowTest, AccessCodeIsTheDecodedSetting) {
    EXPECT_EQ(KXDebugSettings::DecodeAccessCode("lbswfyefw"), "karvexdev");
    EXPECT_EQ(KXDebugSettings::DecodeAccessCode("short"), "") << "only 9-character codes";
    auto config = engine::Resources::Load<KXConfig>("KXConfigData");
    ASSERT_NE(config, nullptr);
    // A setting of the wrong length decodes to an empty string, so a size of 9 shows that the
    // configuration asset holds a usable code.
    EXPECT_EQ(KXDebugSettings::DecodeAccessCode(config->debugAccessCode).size(), 9u);
}

TEST_F(SettingsDebugWindowTest, WrongCodeTurnsTheTextRedAndTheRightOnePersists) {
    SettingsDebugWindow& d = Open(false);
    EXPECT_TRUE(Shown(d.pwdPopup));
    EXPECT_FALSE(Shown(d.cheatsWindow));

    // Covers nothing typed, one character too few, the wrong case, and the game's own id, which
    // must not pass for the code.
    for (const std::string& wrong :
         std::vector<std::string>{"", "karvexde", "KARVEXDEV", KXManager::instance->kxConfig->gameKxId}) {
        d.pwdInput->SetText(wrong);
        // From the second round on, the text is still red from the previous refusal, so black here
        // proves that typing alone resets it.
        EXPECT_EQ(InputColor(), engine::Color::Black()) << "typing resets the colour";
        d.bPwdOk->Press();
        EXPECT_EQ(InputColor(), engine::Color::Red()) << wrong;
        EXPECT_FALSE(ADataManager::GetBool(SettingsDebugWindow::DEBUG_OPENED)) << wrong;
    }
    EXPECT_TRUE(Shown(d.pwdPopup));

    d.pwdInput->SetText("karvexdev");
    d.bPwdOk->Press();
    EXPECT_TRUE(ADataManager::GetBool(SettingsDebugWindow::DEBUG_OPENED));
    EXPECT_FALSE(Shown(d.pwdPopup));
    EXPECT_TRUE(Shown(d.cheatsWindow));

    // Later visits open on the tools.
    d.bClose->Press();
    // No code is entered this time; the stored flag alone has to lead to the tools.
    d.gameObject().SetActive(true);
    EXPECT_FALSE(Shown(d.pwdPopup));
    EXPECT_TRUE(Shown(d.cheatsWindow));
}

TEST_F(SettingsDebugWindowTest, ChooserWipesTheStoreKeepsTheFullSampleAndQuits) {
    SettingsDebugWindow& d = Open();
    // A marker value: its absence at the end shows that the store was wiped.
    ADataManager::SetInt("LEVEL", 12);
    EXPECT_TRUE(d.bChooseAB->interactable());
    // "control" plus the two samples of UiConfig makes three options.
    ASSERT_EQ(d.abDropdown->options().size(), 3u);
    EXPECT_EQ(d.abDropdown->options()[0].text, "control");

    d.bChooseAB->Press();
    EXPECT_TRUE(Shown(d.abInputWindow));
    // Option 1 is "music", and the stored sample joins index and name as "1-music". It must be
    // present after the wipe that removes LEVEL.
    d.abDropdown->SetValue(1);
    d.bAbOk->Press();

    EXPECT_FALSE(ADataManager::HasKey("LEVEL"));
    EXPECT_EQ(KXDataManager::GetPlayerSample(), "1-music");
    EXPECT_TRUE(engine().QuitRequested());
}

TEST_F(SettingsDebugWindowTest, ChooserNeedsConfiguredSamples) {
    auto config = UiConfig();
    config->ABSamples.clear();
    SettingsWindow& w = SpawnWindow(config);
    // Read without opening the debug window, so the button's state must already be settled when
    // the window is made.
    EXPECT_FALSE(w.debugWindow->bChooseAB->interactable());
}

TEST_F(SettingsDebugWindowTest, NumberInputsChangeTheValueOrNothing) {
    Open();
    AdsManager& a = ads();
    ASSERT_NE(Tool("Change Interstitial Delay"), nullptr);
    Tool("Change Interstitial Delay")->Press();
    EXPECT_TRUE(Shown(debug().customInputWindow));
    EXPECT_EQ(debug().customInput->text(), "20") << "the configured interval until overridden";
    debug().bInputCancel->Press();

    Enter("Change Interstitial Delay", "45.5");
    EXPECT_FLOAT_EQ(a.delayInterstitialOverride, 45.5f);
    EXPECT_FALSE(Shown(debug().customInputWindow));
    // Opening the popup again shows the override, 45.5, in place of the configured 20.
    Tool("Change Interstitial Delay")->Press();
    EXPECT_EQ(debug().customInput->text(), "45.5");
    debug().bInputCancel->Press();

    // Sets the value that every refused entry below must leave at 0.5.
    Enter("Change Timescale", "0.5");
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);

    // Each entry fails in its own way: no number, trailing letters, nothing, not a number, out of
    // range, negative, two signs, and a decimal comma.
    for (const std::string bad : {"abc", "12abc", "", "nan", "1e999", "-1", "+-1", "1,5"}) {
        Enter("Change Timescale", bad);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f) << bad;
        EXPECT_TRUE(Shown(debug().customInputWindow)) << "the popup stays open on " << bad;
        // Closes the popup left open by the refusal, so the next entry starts from a closed one.
        debug().bInputCancel->Press();
    }
    Enter("Change Interstitial Delay", "soon");
    EXPECT_FLOAT_EQ(a.delayInterstitialOverride, 45.5f);
    EXPECT_TRUE(
        log().Contains(engine::LogLevel::Error, "debug input \"soon\" refused: 'soon' is not a number"));
}

TEST_F(SettingsDebugWindowTest, OtherCodeAddsTools) {
    Open();
    int clicks = 0;
    // Called on the class without a window reference, as game code would; the debug window is
    // already open at this point.
    engine::Button* direct = SettingsDebugWindow::AddDirectCustomDebug("Give Coins", [&] { ++clicks; });
    ASSERT_NE(direct, nullptr);
    direct->Press();
    EXPECT_EQ(clicks, 1);

    std::string validated;
    engine::Button* input = SettingsDebugWindow::AddInputCustomDebug(
        "Set Name", [&](const std::string& t) { validated = t; }, [] { return std::string("Bob"); });
    ASSERT_NE(input, nullptr);
    input->Press();
    // The last argument supplies the text shown on opening, "Bob"; OK hands the edited text,
    // "Ann", to the first callback.
    EXPECT_EQ(debug().customInput->text(), "Bob");
    debug().customInput->SetText("Ann");
    debug().bInputOk->Press();
    EXPECT_EQ(validated, "Ann");
    EXPECT_EQ(input->GetComponentInChildren<engine::TextBase>(true)->text(), "Set Name");
}

} // namespace
