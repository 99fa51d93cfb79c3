/*
 * Checks how level data is validated and serialised, and how events and start-up results reach the
 * mediation, analytics and social services. The AnalyticsLevelData tests need no engine: they
 * build values directly and compare either the JSON text or the exception message that ErrorOf
 * extracts. The EventForwardingTest cases run on the marketing fixture, call the SDK, step frames
 * and then read what the fixture's services recorded. Exact message and JSON texts are part of
 * what is checked, so rewording an error breaks a test.
 */
#include "engine/assets/Reflection.h"
#include "engine/core/Time.h"
#include "sdk/ads/tests/MarketingFixture.h"
#include "sdk/analytics/AnalyticsLevelData.h"
#include "sdk/analytics/MaxSdkEventTracking.h"

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace Karvex::Corevane;
using Json = nlohmann::ordered_json;

namespace {

// Gives the message of a std::invalid_argument, or a marker when nothing is thrown, so one
// EXPECT_EQ covers both outcomes. Another exception type is not caught and fails the test.
template <class F> std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "<no error>";
}

TEST(AnalyticsLevelDataTest, FloatsKeepThreeDecimalsHalvesAwayFromZero) {
    // The comparison is exact, so each result must be the float nearest to the three-decimal
    // number. 1.0005f is really stored as about 1.00049996, just under the half, and must still
    // give 1.001; multiplying it by 1000 in double precision before rounding would give 1.000.
    const std::pair<float, float> cases[] = {
        {1.0005f, 1.001f}, {-1.0005f, -1.001f},   {1.0004f, 1.f},    {-1.0004f, -1.f}, {2.4567f, 2.457f},
        {0.f, 0.f},        {123.4564f, 123.456f}, {0.0015f, 0.002f}, {1e-5f, 0.f},     {-2.9999f, -3.f},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(AnalyticsLevelData::NormalizeFloat(in), out) << in;
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(ErrorOf([&] { AnalyticsLevelData::NormalizeFloat(bad); }),
                  "Analytics float values must be finite.");
}

TEST(AnalyticsLevelDataTest, KeysAndStringsAreValidatedAsTheyAreAdded) {
    // The two lengths sit on either side of the limit: 100 characters are accepted, 101 are
    // refused.
    const std::string s100(100, 'a'), s101(101, 'a');
    AnalyticsLevelData d;
    EXPECT_EQ(ErrorOf([&] { d.AddOrUpdateString("name", s100); }), "<no error>");
    const struct {
        std::function<void()> call;
        std::string error;
    } cases[] = {
        {[&] { d.AddOrUpdateString("name", s101); },
         "The level data string value name cannot exceed 100 characters."},
        {[&] {
             // One bad element refuses the whole array, and the message names the key "tags", not
             // the element's position.
             d.AddOrUpdateStringArray("tags", std::vector<std::string>{"ok", s101});
         },
         "The level data string values in tags cannot exceed 100 characters."},
        {[&] { d.AddOrUpdateInt("", 1); }, "The level data key cannot be empty or whitespace."},
        {[&] { d.AddOrUpdateBool(" \t", true); }, "The level data key cannot be empty or whitespace."},
        {[&] { d.AddOrUpdateFloat("speed", std::nanf("")); }, "Analytics float values must be finite."},
        {[&] {
             d.AddOrUpdateFloatArray("times", std::vector<float>{1.f, INFINITY});
         },
         "Analytics float values must be finite."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.call), c.error);
    // The one entry is the "name" accepted first; none of the six refused calls may add a key.
    EXPECT_EQ(d.values.size(), 1u) << "a refused value changes nothing";
}

TEST(AnalyticsLevelDataTest, SerializesNestedContainersAndRefusesCycles) {
    // The same object is placed under both "left" and "right". Sharing is allowed and is written
    // out twice; only an object that contains itself is refused, so cycle detection cannot simply
    // reject each object it has met before.
    auto shared = std::make_shared<AnalyticsLevelData>();
    shared->AddOrUpdateInt("coins", 12).AddOrUpdateFloat("ratio", 0.33349f);
    AnalyticsLevelData root;
    root.AddOrUpdateObject("left", shared)
        .AddOrUpdateObject("right", shared)
        .AddOrUpdateIntArrayNullable("laps", std::vector<std::optional<int>>{1, std::nullopt, 3})
        .AddOrUpdateFloatArray("splits", std::vector<float>{1.23456f})
        .AddOrUpdateString("none", std::nullopt)
        .AddOrUpdateInt("coins", 1)
        .AddOrUpdateInt("coins", 2);
    const Json json = root.ToSerializableDictionary();
    // 0.33349f is rounded to 0.333f, and the long digits appear because that float is widened to
    // double for the JSON. "coins" was set to 1 and then to 2, yet it appears once, with the later
    // value.
    EXPECT_EQ(
        json.dump(),
        R"({"left":{"coins":12,"ratio":0.3330000042915344},"right":{"coins":12,"ratio":0.3330000042915344},)"
        R"("laps":[1,null,3],"splits":[1.2350000143051147],"none":null,"coins":2})");

    auto a = std::make_shared<AnalyticsLevelData>();
    auto b = std::make_shared<AnalyticsLevelData>();
    a->AddOrUpdateObject("b", b);
    // The loop runs from a to b and back to a through an array element, so the check has to follow
    // arrays as well as directly nested objects.
    b->AddOrUpdateObjectArray("items", AnalyticsLevelData::Array{AnalyticsLevelData::Value{a}});
    EXPECT_EQ(ErrorOf([&] { a->ToSerializableDictionary(); }),
              "Circular references are not supported in level data.");
    b->values.clear(); // break the cycle so both can go
}

// Holds one field each of int, float, string and int array, to cover the conversions FromObject
// makes.
struct LapRecord {
    int lap = 0;
    float time = 0.f;
    std::string driver;
    std::vector<int> checkpoints;
};

TEST(AnalyticsLevelDataTest, BuildsFromARegisteredRecordThroughItsFields) {
    // FromObject finds the members through this registration, so it must come first. The names
    // given here become the JSON keys.
    engine::TypeRegistry::Instance()
        .Record<LapRecord>("AnalyticsLevelDataTest.LapRecord")
        .Field("lap", &LapRecord::lap)
        .Field("time", &LapRecord::time)
        .Field("driver", &LapRecord::driver)
        .Field("checkpoints", &LapRecord::checkpoints);
    LapRecord lap{3, 12.34567f, "Kim", {1, 2}};
    // Values read from a record are rounded too: 12.34567f becomes 12.346f, which prints as
    // 12.345999717712402 once widened to double.
    EXPECT_EQ(AnalyticsLevelData::FromObject(&lap).ToSerializableDictionary().dump(),
              R"({"lap":3,"time":12.345999717712402,"driver":"Kim","checkpoints":[1,2]})");
    // Through a record the length limit is the same, but the message does not name the field.
    lap.driver = std::string(101, 'x');
    EXPECT_EQ(ErrorOf([&] { AnalyticsLevelData::FromObject(&lap); }),
              "The string value cannot exceed 100 characters.");
    // The type is spelled out because it cannot be deduced from nullptr. The expected text is just
    // the argument's name.
    EXPECT_EQ(ErrorOf([&] { AnalyticsLevelData::FromObject<LapRecord>(nullptr); }), "source");
    EXPECT_EQ(ErrorOf([] { AnalyticsLevelData::FromJson(Json::parse(R"({"grid":[[1]]})")); }),
              "Only one-dimensional arrays are supported.");
}

class EventForwardingTest : public sdk_test::MarketingTest {};

TEST_F(EventForwardingTest, MediationEventTrackingNamesAndParameters) {
    using T = MaxSdkEventTracking;
    using Params = std::optional<std::map<std::string, std::string>>;
    // A sender without parameters must pass nullopt, which does not compare equal to an empty map.
    const struct {
        std::function<void()> send;
        std::string name;
        Params params;
    } cases[] = {
        {[] { T::SendMaxEventAppOpen(); }, "app_open", std::nullopt},
        {[] { T::SendMaxEventAdRewardedOpportunity(); }, "rewarded_ad_opportunity", std::nullopt},
        {[] { T::SendMaxEventTutorialFinished(); }, "tutorial_complete", std::nullopt},
        {[] { T::SendMaxEventShopOpen(); }, "game_shop_enter", std::nullopt},
        {[] { T::SendMaxEventLevelStart(12); }, "level_start", Params{{{"value", "12"}}}},
        {[] { T::SendMaxEventLevelFinished(3); }, "level_complete", Params{{{"value", "3"}}}},
        {[] { T::SendMaxEventVirtualResource(5, T::VirtualResourceType::COINS); },
         "virtual_resource_transaction", Params{{{"resource_type", "COINS"}, {"value", "5"}}}},
        {[] { T::SendMaxEventVirtualResource(5); }, "virtual_resource_transaction", Params{{{"value", "5"}}}},
    };
    for (const auto& c : cases) {
        c.send();
        // Guards back() on the next lines, which would be undefined on an empty list. The list
        // grows over the loop, so the last entry is the one just sent.
        ASSERT_FALSE(mediation->trackedEvents().empty());
        EXPECT_EQ(mediation->trackedEvents().back().name, c.name);
        EXPECT_EQ(mediation->trackedEvents().back().parameters, c.params) << c.name;
    }
}

// Runs the same start twice, once with the dependency available and once with it missing. Both
// rounds must tell their subscribers the result exactly once.
TEST_F(EventForwardingTest, AnalyticsStartTellsSubscribersBeforeAndAfterTheCheck) {
    for (auto status : {engine::DependencyStatus::Available, engine::DependencyStatus::UnavailableMissing}) {
        SCOPED_TRACE(engine::ToString(status));
        analytics->dependencyStatus = status;
        KXManager* kx = SpawnSdk();
        auto* firebase = kx->gameObject().GetComponent<FirebaseManager>();
        std::vector<FirebaseManager::InitState> early, late, skipped;
        // Subscribed before the first frame, so this callback has to wait for the check to finish.
        firebase->OnInitHandling([&](FirebaseManager::InitState s) { early.push_back(s); });
        Step(2);
        const auto expected = status == engine::DependencyStatus::Available
                                  ? FirebaseManager::InitState::InitSuccessful
                                  : FirebaseManager::InitState::InitFailed;
        EXPECT_EQ(early, std::vector{expected});
        // The check is over by now, so this subscriber is told within the call itself; no frame is
        // stepped before the expectation. Passing false asks not to be told of a result already
        // known.
        firebase->OnInitHandling([&](FirebaseManager::InitState s) { late.push_back(s); });
        firebase->OnInitHandling([&](FirebaseManager::InitState s) { skipped.push_back(s); }, false);
        EXPECT_EQ(late, std::vector{expected});
        EXPECT_TRUE(skipped.empty());
        EXPECT_EQ(firebase->IsInitialized(), status == engine::DependencyStatus::Available);
        EXPECT_EQ(analytics->collectionEnabled(), status == engine::DependencyStatus::Available);
        if (status != engine::DependencyStatus::Available) {
            EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "UnavailableMissing"));
        }
        // Sent in both rounds: the event must reach the recorder even when the dependency check
        // failed.
        kx->dataManager->SendAnalyticsEvent("kx_level_finished");
        EXPECT_EQ(analytics->EventsNamed("kx_level_finished").size(), 1u);
        engine::DestroyImmediate(&kx->gameObject());
        Step();
        // The next round needs an empty recorder, or its event count would be 2. The service owns
        // the new one, and the fixture keeps only a raw pointer, taken before ownership moves.
        analytics = nullptr;
        auto fresh = std::make_unique<engine::RecordingAnalytics>();
        analytics = fresh.get();
        engine::AppServices::Of(engine()).SetAnalytics(std::move(fresh));
    }
}

TEST_F(EventForwardingTest, SocialSdkStartsOnlyWithAnAppIdAndDrivesTheTimeScale) {
    SpawnSdk();
    Step();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "[Corevane][CONFIG][Facebook] not init"));
    EXPECT_EQ(social->initCalls(), 0);
    // False means the game is hidden, true that it is shown again. Without an app id the SDK is
    // not started, so hiding must not change the time scale.
    social->SimulateHide(false);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f) << "never touched without an app id";
    // The first manager has to go before another is spawned with a config that has an app id.
    engine::DestroyImmediate(&KXManager::instance->gameObject());
    Step();

    auto config = AdsConfig();
    config->FbAppId = "1234567890";
    SpawnSdk(config);
    Step();
    EXPECT_EQ(social->initCalls(), 1);
    EXPECT_EQ(social->activations(), 1);
    social->SimulateHide(false);
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    social->SimulateHide(true);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);

    // Showing the game again leaves another writer's pause (the revive offer) in place.
    const int revive = 0;
    // The address of the local serves as the identity of this request, so releasing needs the same
    // address. While it holds 0, showing the game again drops only the social pause and the scale
    // stays 0.
    engine::Time::RequestTimeScale(&revive, 0.f);
    social->SimulateHide(false);
    social->SimulateHide(true);
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    engine::Time::ReleaseTimeScale(&revive);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);

    // The manager's pause goes with it.
    social->SimulateHide(false);
    // Destroyed while hidden: no later "shown" call can lift the pause, so the destruction itself
    // must bring the scale back to 1, without another frame.
    engine::DestroyImmediate(&KXManager::instance->gameObject());
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
}

} // namespace
