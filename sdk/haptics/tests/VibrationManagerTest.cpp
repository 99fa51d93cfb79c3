/*
 * Checks the haptics manager against a recording haptics service: the strength thresholds, the
 * rate limit and the two switches. Each test spawns a manager through Make, sends requests, then
 * compares what was played and which rate entries exist. Time is moved by hand with Advance, so
 * calls without an Advance between them fall inside the same interval.
 */
#include "sdk/haptics/VibrationManager.h"
#include "engine/core/Time.h"
#include "sdk/core/tests/SdkFixture.h"
#include "sdk/storage/KXDataManager.h"

#include <gmock/gmock.h>

using namespace Karvex::Corevane;
using engine::HapticPreset;

namespace {

class VibrationManagerTest : public sdk_test::SdkTest {
protected:
    // The pointer comes from the link that VibrationManager::Awake sets, so Awake must have run by
    // the time Spawn returns.
    VibrationManager* Make(bool configured = true) {
        auto config = Config();
        config->Vibration = configured;
        return Spawn(config,
                     [](engine::GameObject& go) {
                         go.AddComponent<KXDataManager>();
                         go.AddComponent<VibrationManager>();
                     })
            ->vibrationManager.Get();
    }
};

TEST_F(VibrationManagerTest, SmartImpactThresholds) {
    VibrationManager* v = Make();
    struct Case {
        float impact;
        HapticPreset expected;
    } cases[] = {{0.f, HapticPreset::LightImpact},    {0.33f, HapticPreset::LightImpact},
                 {0.34f, HapticPreset::MediumImpact}, {0.66f, HapticPreset::MediumImpact},
                 {0.67f, HapticPreset::HeavyImpact},  {1.f, HapticPreset::HeavyImpact}};
    int i = 0;
    for (const auto& c : cases) {
        // A new key for each case ("k0", "k1") keeps the rate limit from dropping the second case
        // of a level, where back() would still show the first one's effect.
        v->SmartImpact(c.impact, 0.03f, "k" + std::to_string(i++));
        ASSERT_FALSE(haptics().played().empty());
        EXPECT_EQ(haptics().played().back().preset, c.expected) << c.impact;
    }
}

TEST_F(VibrationManagerTest, RateLimitsPerPrefixAndKeyOnUnscaledTime) {
    VibrationManager* v = Make();
    v->LightImpact(0.1f, "pad");
    v->LightImpact(0.1f, "pad");
    v->MediumImpact(0.1f, "pad");
    v->LightImpact(0.1f, "other");
    // The second "pad" request falls inside the 0.1 interval and is dropped, which leaves "pad"
    // and "other". The medium impact has its own prefix and is not held back.
    EXPECT_EQ(haptics().CountOf(HapticPreset::LightImpact), 2);
    EXPECT_EQ(haptics().CountOf(HapticPreset::MediumImpact), 1);
    EXPECT_TRUE(v->HasRateEntry("LightImpact-pad"));

    // A paused game must not block haptics for good.
    engine::Time::SetTimeScale(0.f);
    // Moves past the 0.1 interval with the time scale at zero; on scaled time the wait would never
    // end.
    Advance(0.2);
    v->LightImpact(0.1f, "pad");
    EXPECT_EQ(haptics().CountOf(HapticPreset::LightImpact), 3);

    v->CustomVibration(0.5f, 0.2f, 0.3f, 0.1f, "rumble");
    v->CustomVibration(0.5f, 0.2f, 0.3f, 0.1f, "rumble");
    // Three light impacts, one medium and one custom vibration, the repeated "rumble" having been
    // dropped.
    ASSERT_EQ(haptics().played().size(), 5u);
    EXPECT_FALSE(haptics().played().back().isPreset);
    EXPECT_FLOAT_EQ(haptics().played().back().duration, 0.3f);
    EXPECT_TRUE(v->HasRateEntry("rumble"));
}

TEST_F(VibrationManagerTest, SwitchesOffPlayNothingAndWriteNoRateEntry) {
    VibrationManager* v = Make();
    KXDataManager::SetVibration(false);
    v->Success(0.1f, "x");
    EXPECT_TRUE(haptics().played().empty());
    EXPECT_FALSE(v->HasRateEntry("Success-x"));

    // The first manager goes before another is spawned, and the player's switch is turned on again
    // so that only the configuration can refuse the next request.
    engine::DestroyImmediate(&KXManager::instance->gameObject());
    KXDataManager::SetVibration(true);
    VibrationManager* unconfigured = Make(false);
    unconfigured->HeavyImpact();
    EXPECT_TRUE(haptics().played().empty());
    EXPECT_FALSE(unconfigured->HasRateEntry("HeavyImpact-"));
}

} // namespace
