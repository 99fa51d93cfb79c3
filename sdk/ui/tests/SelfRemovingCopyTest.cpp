/*
 * Checks that the SDK survives a template whose copy destroys itself while it is being made. Each
 * case puts such a template in one place, the settings window, a debug tool button or a sound
 * element, and triggers one copy. The shared loop then checks that one copy woke, that the
 * matching error was logged, and tears the SDK down for the next case.
 */
#include "engine/core/ObjectOps.h"
#include "engine/core/Script.h"
#include "sdk/storage/ADataManager.h"
#include "sdk/ui/SettingsDebugWindow.h"
#include "sdk/ui/tests/SdkUiFixture.h"

#include <functional>
#include <memory>

using namespace Karvex::Corevane;

namespace {

// Destroys its object as it wakes, as a second copy of a one-per-run manager does.
class RemovesItsCopy : public engine::Script {
public:
    // Static because the count must outlive the destroyed object; the loop sets it back to 0
    // before each case.
    static inline int removed = 0;
    void Awake() override {
        ++removed;
        // Immediate destruction matters: a deferred one would leave the copy alive when
        // Instantiate returns, and the case would not be tested.
        engine::DestroyImmediate(&gameObject());
    }
};

class SelfRemovingCopyTest : public sdk_test::SdkUiTest {
protected:
    static std::shared_ptr<engine::Prefab> Remover() {
        auto prefab = engine::Prefab::Create("Remover");
        prefab->root()->AddComponent<RemovesItsCopy>();
        return prefab;
    }
};

// A template whose copy is gone by the time Instantiate returns: the SDK reports it and goes on.
TEST_F(SelfRemovingCopyTest, TheSdkCopesWithACopyThatRemovedItself) {
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* error;
    };
    const Case cases[] = {
        {"settings window",
         [&] {
             SpawnSdk(UiConfig(), [&](engine::GameObject& go) {
                 go.AddComponent<SettingManager>()->defaultSettingsWindowPrefab = Remover();
             });
             Step();
             EXPECT_FALSE(KXManager::instance->settingManager->settingsWindow);
         },
         "the settings window template has no SettingsWindow"},
        {"debug tool button",
         [&] {
             SetBuild(engine::InstallMode::DeveloperBuild, false);
             // Stored before the window opens, so it starts on the tools instead of the access
             // popup.
             Karvex::ADataManager::SetBool(SettingsDebugWindow::DEBUG_OPENED, true);
             SpawnWindow().Show();
             window().debugWindow->gameObject().SetActive(true); // copies wake only when shown
             ASSERT_TRUE(debug().cheatsContent->activeInHierarchy());
             // Swapped in once the window is open, so that the "Tool" button is the one copy made
             // from it and the count stays at 1.
             debug().pfDebugButton = Remover();
             EXPECT_EQ(debug().AddDirectButton("Tool", [] {}), nullptr);
         },
         "the button template removed its own copy"},
        {"sound element",
         [&] {
             SpawnWindow();
             KXManager::instance->soundManager->pfSoundElement = Remover();
             EXPECT_EQ(KXManager::instance->soundManager->PlayEffect("ClickUI"), nullptr);
         },
         "the sound element template has no SoundElement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemovesItsCopy::removed = 0;
        c.run();
        // Zero would mean the copy never woke, and two that the SDK had tried again.
        EXPECT_EQ(RemovesItsCopy::removed, 1);
        // The log is not cleared between cases, so each case looks for its own wording.
        EXPECT_TRUE(log().Contains(engine::LogLevel::Error, c.error));
        engine::DestroyImmediate(&KXManager::instance->gameObject());
        Step();
    }
}

} // namespace
