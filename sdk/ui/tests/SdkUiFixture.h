/*
 * Builds a running SDK with a real settings window for the UI tests and gives them short ways to
 * reach and inspect it. SpawnWindow must run first: it adds the i18n, haptics and settings
 * managers during SDK start-up and returns the window. After that, window() and debug() look the
 * windows up through KXManager::instance on each call, so they follow the current SDK when a test
 * destroys one and spawns another.
 */
#pragma once

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiTypes.h"
#include "sdk/ads/tests/MarketingFixture.h"
#include "sdk/haptics/VibrationManager.h"
#include "sdk/i18n/I18nCatalog.h"
#include "sdk/i18n/I18nManager.h"
#include "sdk/i18n/I18nResourcesManager.h"
#include "sdk/tooling/ToolingTypes.h"
#include "sdk/ui/SdkUiTypes.h"
#include "sdk/ui/SettingManager.h"

#include <string>
#include <vector>

namespace sdk_test {

// The SDK with its settings window made from the real template, over the
// recording stand-ins.
class SdkUiTest : public MarketingTest {
protected:
    using SettingsWindow = Karvex::Corevane::SettingsWindow;
    using SettingsDebugWindow = Karvex::Corevane::SettingsDebugWindow;

    // A configuration with sound, music and haptics on and two samples.
    static std::shared_ptr<KXConfig> UiConfig() {
        auto c = AdsConfig();
        // Order matters to the tests: the debug window's chooser lists "control" first, so "music"
        // is option 1 and is stored as "1-music".
        c->ABSamples = {"music", "tournament"};
        c->debugAccessCode = "lbswfyefw";
        return c;
    }

    // Stands up the SDK with i18n over `languages` and the settings manager.
    SettingsWindow& SpawnWindow(std::shared_ptr<KXConfig> config = UiConfig(),
                                std::vector<std::string> languages = {"EN", "FR"}) {
        using namespace Karvex::Corevane;
        auto catalog = std::make_shared<I18nCatalog>();
        catalog->languages = std::move(languages);
        SpawnSdk(std::move(config), [&](engine::GameObject& go) {
            auto* rc = go.AddComponent<I18nResourcesManager>();
            rc->catalog = catalog;
            go.AddComponent<I18nManager>()->i18NResourcesManager = rc;
            go.AddComponent<VibrationManager>();
            go.AddComponent<SettingManager>()->defaultSettingsWindowPrefab =
                engine::Resources::Load<engine::Prefab>("KXSettingsWindow");
        });
        Step(3);
        SettingManager* settings = KXManager::instance->settingManager.Get();
        // The function returns a reference, so ASSERT macros, which need a void function, cannot
        // be used. A test that expects no window calls SpawnSdk itself.
        EXPECT_NE(settings, nullptr);
        EXPECT_NE(settings->settingsWindow.Get(), nullptr);
        return *settings->settingsWindow.Get();
    }

    SettingsWindow& window() {
        return *Karvex::Corevane::KXManager::instance->settingManager->settingsWindow.Get();
    }
    SettingsDebugWindow& debug() { return *window().debugWindow.Get(); }
    static bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }
    // A null reference counts as not shown, and so does an active object under an inactive parent.
    template <class C> static bool Shown(const engine::Ref<C>& c) {
        return c && c->gameObject().activeInHierarchy();
    }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

    // Taps the version line, then lets `seconds` of real time pass.
    void TapVersion(double secondsAfter = 0.0) {
        // The wait follows the tap, so TapVersion(0.35) and then TapVersion() puts the two taps
        // 0.35 s apart.
        window().bVersion->Press();
        if (secondsAfter > 0)
            Advance(secondsAfter);
    }
};

} // namespace sdk_test
