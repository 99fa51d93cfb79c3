#pragma once

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Application.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/SystemInfo.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/services/FakeHapticsService.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/ServicesTypes.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/UiTypes.h"
#include "sdk/core/CorevaneTypes.h"
#include "sdk/core/KXManager.h"

#include <functional>
#include <memory>

namespace sdk_test {

// A fresh engine with preferences in memory, the repository's assets, recording haptics, and
// helpers to stand up a manager object from a template built in code.
class SdkTest : public engine::testing::EngineTest {
protected:
    SdkTest() : savedInfo_(engine::Application::Info()) {
        engine::Resources::Install(engine());
        auto& registry = engine::TypeRegistry::Instance();
        engine::RegisterAudioTypes(registry);
        engine::RegisterServicesTypes(registry);
        engine::RegisterUiTypes(registry);
        Karvex::Corevane::RegisterTypes(registry);
        engine().AddSystem(std::make_unique<engine::PrefsSystem>(engine::PreferencesStore::InMemory()));
        auto haptics = std::make_unique<engine::FakeHapticsService>();
        haptics_ = haptics.get();
        engine::PlatformServices::Of(engine()).SetHaptics(std::move(haptics));
    }
    ~SdkTest() override {
        engine::Application::SetInfo(savedInfo_);
        engine::SystemInfo::ClearOverrides();
    }

    // A configuration with sound, music and haptics on.
    static std::shared_ptr<Karvex::Corevane::KXConfig> Config() {
        auto c = std::make_shared<Karvex::Corevane::KXConfig>();
        c->SoundEffect = c->SoundMusic = c->Vibration = true;
        return c;
    }

    // Instantiates a template holding KXManager (with `config`) and what `fill` adds; returns the
    // registry after the wakes.
    Karvex::Corevane::KXManager* Spawn(std::shared_ptr<Karvex::Corevane::KXConfig> config,
                                       const std::function<void(engine::GameObject&)>& fill = {}) {
        auto prefab = engine::Prefab::Create("KX");
        prefabs_.push_back(prefab);
        if (fill)
            fill(*prefab->root());
        prefab->root()->AddComponent<Karvex::Corevane::KXManager>()->kxConfig = std::move(config);
        engine::Instantiate(*prefab->root());
        return Karvex::Corevane::KXManager::instance.Get();
    }

    // Sets the install mode and debug flag of the application.
    static void SetBuild(engine::InstallMode mode, bool debug) {
        engine::ApplicationInfo info = engine::Application::Info();
        info.installMode = mode;
        info.debugBuild = debug;
        engine::Application::SetInfo(info);
    }

    engine::FakeHapticsService& haptics() { return *haptics_; }

private:
    engine::ApplicationInfo savedInfo_;
    engine::FakeHapticsService* haptics_ = nullptr;
    std::vector<std::shared_ptr<engine::Prefab>> prefabs_;
};

} // namespace sdk_test
