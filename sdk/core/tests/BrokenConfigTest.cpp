/*
 * Feeds the SDK broken configuration files and checks that each is reported, replaced by the
 * defaults and still gives a working registry. The fixture points the engine's resource root at a
 * scratch folder, so the test loads a template by name from real files, and puts the old root back
 * afterwards.
 */
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/ObjectOps.h"
#include "sdk/core/KXConfig.h"
#include "sdk/core/KXManager.h"
#include "sdk/core/tests/SdkFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Karvex::Corevane;

namespace {

// The SDK over a scratch assets folder holding a manager template and a configuration file.
class BrokenConfigTest : public sdk_test::SdkTest {
protected:
    BrokenConfigTest() : saved_(engine::Resources::Root()) {
        // The process id and test name keep parallel runs from sharing a folder.
        root_ = std::filesystem::temp_directory_path() /
                ("kx-config-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(root_ / "KX.prefab.json")
            << R"({"root": {"name": "KXManager", "components": [{"type": "KXManager", "fields": {"kxConfig": "KXConfigData"}}]}})";
        engine::Resources::SetRoot(root_);
    }
    ~BrokenConfigTest() override {
        engine::Resources::SetRoot(saved_);
        // The error code overload reports failure without throwing, which matters in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    void WriteConfig(const std::string& text) { std::ofstream(root_ / "KXConfigData.asset.json") << text; }

    std::filesystem::path root_, saved_;
};

TEST_F(BrokenConfigTest, AMalformedConfigurationIsReportedAndTheSdkStartsOnItsDefaults) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"gameKxId": 5})", "KXConfigData.asset.json: field 'gameKxId'"},
        {R"({"gameKxId": "a", "gameKxId": "b"})", "the key \"gameKxId\" appears twice"},
        {R"({"gameKxId": )", "KXConfigData.asset.json: not valid JSON"},
    };
    const KXConfig defaults;
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        // The old registry has to go first: it holds the previous configuration, and a new copy
        // would destroy itself while it lives. The unload then lets the next load read the new
        // text.
        if (KXManager* old = KXManager::instance.Get())
            engine::DestroyImmediate(&old->gameObject());
        engine::Resources::UnloadUnusedAssets();
        WriteConfig(text);
        log().Clear();
        auto prefab = engine::Resources::Load<engine::Prefab>("KX");
        ASSERT_TRUE(prefab);
        EXPECT_TRUE(log().Contains(engine::LogLevel::Error, message));
        EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "using the defaults of KXConfig"));
        ASSERT_NE(engine::Instantiate(*prefab->root()), nullptr);
        ASSERT_TRUE(KXManager::instance);
        ASSERT_TRUE(KXManager::instance->kxConfig);
        EXPECT_EQ(KXManager::instance->kxConfig->gameKxId, defaults.gameKxId);
        EXPECT_EQ(KXManager::instance->kxConfig->name(), "KXConfigData");
    }
}

} // namespace
