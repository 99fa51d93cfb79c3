/*
 * Checks the small core services: random numbers, UUIDs, dates, locale mapping, device facts, log
 * capture and the quit request. The generator tests use fixed seeds, so a failure repeats on each
 * run. Tests that need a running engine build one on the stack or use the EngineTest fixture,
 * whose virtual clock makes dates predictable; the others call the service directly. Tests that
 * change global state, such as the system language, put it back at the end.
 */
#include "engine/core/Application.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/ScopedLogCapture.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "engine/core/Uuid.h"
#include "engine/core/VirtualClock.h"
#include "engine/testing/EngineTest.h"

#include <gmock/gmock.h>

#include <regex>
#include <set>

namespace engine::testing {
namespace {

TEST(RandomTest, SameSeedSameSequenceAcrossGenerators) {
    RandomGenerator a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        // The comparison binds before the |=, and nothing is short-circuited, so c advances on
        // every pass and stays level with a and b.
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);
}

// Rows: min, max; the result must be min when max <= min, else in [min, max).
struct IntRange {
    int min, max;
};
class RandomIntRangeTest : public ::testing::TestWithParam<IntRange> {};

// Draws 2000 values from one seeded generator and checks each against the rule for its row. ASSERT
// ends the test at the first bad value instead of reporting up to 2000 failures.
TEST_P(RandomIntRangeTest, ExcludesMaxAndFallsBackToMin) {
    const IntRange r = GetParam();
    RandomGenerator g(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = g.Range(r.min, r.max);
        if (r.max <= r.min) {
            ASSERT_EQ(v, r.min);
        } else {
            ASSERT_GE(v, r.min);
            ASSERT_LT(v, r.max);
        }
        seen.insert(v);
    }
    // Computed in 64 bits because the widest row, INT32_MIN to INT32_MAX, spans 4294967295, which
    // overflows int.
    const int64_t span = int64_t{r.max} - r.min;
    // Reachability is checked for small ranges only: -4 to 4 has 8 values, which 2000 draws cover
    // with near certainty, while the widest range could never be covered.
    if (span > 0 && span <= 8) {
        EXPECT_EQ(seen.size(), static_cast<size_t>(span)) << "every value is reachable";
    }
}

// The index names the case, since a minus sign is not allowed in a test name.
INSTANTIATE_TEST_SUITE_P(CoreIntRanges, RandomIntRangeTest,
                         ::testing::Values(IntRange{0, 0}, IntRange{0, -5}, IntRange{5, 5}, IntRange{0, 1},
                                           IntRange{0, 3}, IntRange{-4, 4}, IntRange{0, 99},
                                           IntRange{INT32_MIN, INT32_MAX}),
                         [](const auto& p) { return "case" + std::to_string(p.index); });

// Unlike the integer range, the float range may return its upper bound, hence the LE checks.
// Squared lengths suffice because the radius is 1. Points on the sphere get a tolerance for
// rounding, points inside it get none.
TEST(RandomTest, FloatsAreInclusiveAndPointsInsideTheirShapes) {
    RandomGenerator g(3);
    for (int i = 0; i < 5000; ++i) {
        const float v = g.Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        const float r = g.Range(1.75f, 2.25f);
        ASSERT_GE(r, 1.75f);
        ASSERT_LE(r, 2.25f);
        ASSERT_LE(g.InsideUnitSphere().SqrMagnitude(), 1.f);
        ASSERT_NEAR(g.OnUnitSphere().SqrMagnitude(), 1.f, 1e-4f);
    }
    // An empty float range gives its single value.
    EXPECT_FLOAT_EQ(g.Range(2.f, 2.f), 2.f);
}

TEST(RandomTest, EngineGeneratorIsSeededFromOptions) {
    ScopedLogCapture capture;
    std::vector<int> first, second;
    // Each pass builds a new engine with the same seed and destroys it at the end of the pass, so
    // the second list starts from a fresh generator. Equal lists show that the seed decides the
    // sequence.
    for (auto* out : {&first, &second}) {
        EngineOptions o;
        o.seed = 99;
        Engine e(o);
        for (int i = 0; i < 10; ++i)
            out->push_back(Random::Range(0, 1000));
    }
    EXPECT_EQ(first, second);
}

TEST(UuidTest, VersionFourLowerCaseAndDistinct) {
    // The fixed 4 is the UUID version, and the 8, 9, a or b after the next hyphen carries the
    // variant bits. The length of 36 is 32 hex digits plus 4 hyphens.
    const std::regex shape("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string id = Uuid::NewV4();
        ASSERT_EQ(id.size(), 36u);
        ASSERT_TRUE(std::regex_match(id, shape)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
}

class DateTimeTest : public EngineTest {};

TEST_F(DateTimeTest, FollowsTheVirtualClock) {
    EXPECT_EQ(DateTime::UnixTimeMilliseconds(), VirtualClock::kDefaultEpochMs);
    const DateTime d = DateTime::UtcNow();
    EXPECT_EQ(d.ToIsoString(), "2024-01-01T00:00:00Z");
    Step(60);
    // 60 frames of 1/60 s make 1000 ms; the tolerance of 1 ms allows for rounding the frame time.
    EXPECT_NEAR(static_cast<double>(DateTime::UnixTimeMilliseconds() - VirtualClock::kDefaultEpochMs), 1000.0,
                1.0);
    // d was taken before the steps and is a fixed moment, so the second that has passed does not
    // show here.
    EXPECT_EQ(d.AddMinutes(90).ToIsoString(), "2024-01-01T01:30:00Z");
    // Times before 1970 must round down to the earlier second; rounding towards zero would give
    // 1970-01-01T00:00:00Z.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).ToIsoString(), "1969-12-31T23:59:59Z");
    EXPECT_EQ(d.AddMinutes(-1).ToUnixMilliseconds(), VirtualClock::kDefaultEpochMs - 60000);
}

// Rows: locale text, language.
struct LocaleCase {
    const char* locale;
    SystemLanguage language;
};
class LocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleTest, MapsPosixLocales) {
    EXPECT_EQ(LanguageFromLocale(GetParam().locale), GetParam().language) << GetParam().locale;
}

// The rows cover a locale with and without an encoding suffix, in both spellings. For zh the
// region decides between Traditional (TW) and Simplified (CN), and an unlisted language gives
// Unknown.
INSTANTIATE_TEST_SUITE_P(CoreLocales, LocaleTest,
                         ::testing::Values(LocaleCase{"en_US.UTF-8", SystemLanguage::English},
                                           LocaleCase{"fr_FR", SystemLanguage::French},
                                           LocaleCase{"pt_BR.utf8", SystemLanguage::Portuguese},
                                           LocaleCase{"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
                                           LocaleCase{"zh_CN", SystemLanguage::ChineseSimplified},
                                           LocaleCase{"nb_NO", SystemLanguage::Norwegian},
                                           LocaleCase{"he_IL", SystemLanguage::Hebrew},
                                           LocaleCase{"hi_IN", SystemLanguage::Hindi},
                                           LocaleCase{"sr_RS", SystemLanguage::SerboCroatian},
                                           LocaleCase{"xx_YY", SystemLanguage::Unknown},
                                           LocaleCase{"", SystemLanguage::Unknown}),
                         [](const auto& p) { return "locale" + std::to_string(p.index); });

TEST(SystemInfoTest, DeviceFactsAreStableAndSane) {
    const std::string id = SystemInfo::DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    // A second call must give the same identifier, so it cannot be drawn anew each time.
    EXPECT_EQ(id, SystemInfo::DeviceUniqueIdentifier());
    EXPECT_GT(SystemInfo::SystemMemorySize(), 0);
    EXPECT_GT(SystemInfo::ProcessorCount(), 0);
    EXPECT_FALSE(SystemInfo::OperatingSystem().empty());
    EXPECT_EQ(ToString(SystemLanguage::Afrikaans), "Afrikaans");
    EXPECT_EQ(ToString(SystemLanguage::Hindi), "Hindi");
    EXPECT_EQ(ToString(SystemLanguage::Unknown), "Unknown");
    SystemInfo::OverrideSystemLanguage(SystemLanguage::German);
    EXPECT_EQ(SystemInfo::GetSystemLanguage(), SystemLanguage::German);
    // The override is global and would otherwise reach later tests. The checks above use EXPECT,
    // which does not return early, so this line is reached even when one fails.
    SystemInfo::ClearOverrides();
}

TEST(LogTest, CaptureSeesLevelsAndContext) {
    ScopedLogCapture capture;
    Engine e;
    GameObject* go = GameObject::Create("Ctx");
    Log::Warning("careful", go);
    Log::Error("broken");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "careful"));
    // Level and text must match in the same entry: an error was logged, but with other text.
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "careful"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    // Index 0 works only while creating the engine and the object logs nothing that is captured
    // before the warning.
    EXPECT_EQ(capture.entries()[0].contextName, "Ctx");
}

TEST(ApplicationTest, QuitRequestStopsRunFrames) {
    ScopedLogCapture capture;
    Engine e;
    e.Step();
    Application::Quit();
    EXPECT_TRUE(e.QuitRequested());
    // The pending request stops the run before its first frame, so the count stays at 1 from the
    // single Step above.
    e.RunFrames(10);
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_FALSE(Application::IsQuitting()) << "quitting starts with Shutdown";
}

} // namespace
} // namespace engine::testing
