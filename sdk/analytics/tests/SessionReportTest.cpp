/*
 * Tests the session report that is posted when the application goes to the background. Most tests
 * spawn the SDK, play frames of a chosen length, pause the engine to trigger the post and then
 * read the JSON body from the fixture's HTTP service. Two compare the whole document with golden
 * files; others check single fields such as times, frame rates, event counts and ids. The first
 * ten frames after a start count as loading, so tests about play time run those first.
 */
#include "engine/core/Application.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/VirtualClock.h"
#include "sdk/ads/tests/MarketingFixture.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

using namespace Karvex::Corevane;
using Json = nlohmann::ordered_json;

namespace {

class SessionReportTest : public sdk_test::MarketingTest {
protected:
    // Fixes the device and application values that go into the report, so that golden files match
    // on different machines.
    SessionReportTest() {
        engine::SystemInfo::OverrideDeviceUniqueIdentifier("device-under-test");
        engine::ApplicationInfo info = engine::Application::Info();
        info.version = "1.4.0";
        info.identifier = "com.karvex.riot";
        info.installerName = "com.android.vending";
        engine::Application::SetInfo(info);
    }

    // Posted documents so far, with machine facts and random keys replaced by placeholders.
    std::vector<Json> Posts() {
        // Checks the address and content type of each request on the way. The pattern accepts
        // lower-case version 4 UUIDs: the third group starts with 4, the fourth with 8, 9, a or b.
        std::vector<Json> out;
        const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
        for (const auto& request : http->requests()) {
            EXPECT_EQ(request->url(), "https://backend.test/v6/analytics/session");
            EXPECT_EQ(request->headers().at("Content-Type"), "application/json");
            Json doc = Json::parse(request->body());
            for (const char* machine :
                 {"device_model", "device_os_version", "device_memory_size", "device_processor_count",
                  "device_processor_frequency", "device_processor_type"})
                doc[machine] = "<machine>";
            for (const char* key : {"key", "session_key"}) {
                // The format must be checked before the placeholder replaces the key, since
                // afterwards the random value is gone.
                EXPECT_TRUE(std::regex_match(doc["session"][key].get<std::string>(), uuid)) << key;
                doc["session"][key] = "<uuid>";
            }
            out.push_back(std::move(doc));
        }
        return out;
    }

    // Compares `actual` with the golden file; KX_UPDATE_GOLDEN=1 rewrites the file instead.
    static void ExpectGolden(const Json& actual, const std::string& name) {
        // The path is relative, so the test has to run from the directory that contains "sdk".
        const std::string path = "sdk/analytics/tests/data/" + name;
        if (const char* update = std::getenv("KX_UPDATE_GOLDEN"); update && std::string(update) == "1") {
            std::ofstream(path) << actual.dump(2) << "\n";
            return;
        }
        std::ifstream in(path);
        ASSERT_TRUE(in.good()) << path;
        std::stringstream s;
        s << in.rdbuf();
        // The file is parsed and dumped again, so its spacing does not matter. Key order does,
        // because Json is an ordered type.
        EXPECT_EQ(actual.dump(2), Json::parse(s.str()).dump(2)) << path;
    }

    // Runs `frames` frames of `seconds` each.
    void Frames(int frames, double seconds) {
        for (int i = 0; i < frames; ++i) {
            // Step supplies the remaining 1/60 s of the frame. For 0.25 s the clock is advanced by
            // about 0.2333 s here. A length below 1/60 s would make the advance negative.
            engine().virtualClock()->Advance(seconds - 1.0 / 60.0);
            Step();
        }
    }
};

TEST_F(SessionReportTest, WinAtLevelOneThenBackground) {
    KXManager* kx = SpawnReady();
    // Uses up the ten loading frames, so that the level starts in counted play time.
    Frames(10, 0.1);
    kx->OnGameStarted(1);
    Frames(30, 0.05);
    kx->OnGameFinished(true);
    // Added twice under one name, so the golden file also fixes how repeated events are reported.
    session().AddCustomEvent("Reward Skip");
    session().AddCustomEvent("Reward Skip");
    Frames(5, 0.1);
    // Pausing is what posts the report; before this no request is expected.
    engine().SetPaused(true);
    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    ExpectGolden(posts[0], "session_win_then_background.json");
}

TEST_F(SessionReportTest, BackgroundDuringALevelThenResumeAndWin) {
    KXManager* kx = SpawnReady();
    Frames(10, 0.1);
    kx->OnGameStarted(2);
    Frames(20, 0.05);
    // The first post happens in the middle of the level, and the second must report the win after
    // the resume.
    engine().SetPaused(true);
    engine().virtualClock()->Advance(120); // the long frame spanning the background is skipped
    engine().SetPaused(false);
    Frames(20, 0.05);
    kx->OnGameFinished(true);
    Step();
    engine().SetPaused(true);
    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 2u);
    ExpectGolden(posts[0], "session_background_during_level.json");
    ExpectGolden(posts[1], "session_resume_then_win.json");
    // The raw bodies are parsed again because Posts() has replaced both keys with placeholders.
    // Each report has its own key, while session_key stays the same across the pause.
    const auto first = Json::parse(http->requests()[0]->body());
    const auto second = Json::parse(http->requests()[1]->body());
    EXPECT_NE(first["session"]["key"], second["session"]["key"]);
    EXPECT_EQ(first["session"]["session_key"], second["session"]["session_key"]) << "one per application run";
}

// Exact halves go to the even neighbour: 2.5 gives 2, 1.5 gives 2 and 3.5 gives 4. In the second
// case 2 x 0.25 + 8 x 0.125 makes the 1.5 s. In the third, 14 frames over 3.5 s give 4 frames per
// second. Without play frames the rates are 0.
TEST_F(SessionReportTest, LoadTimeAndFrameRatesRoundHalfToEven) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, double>> frames; // runs of (count, seconds)
        int timeLoad;
        int timeNoAds;
        int fps;
    };
    // The first ten frames are load time; frames are at most a third of a second long.
    const Case cases[] = {
        {"2.5 s of load rounds down", {{10, 0.25}}, 2, 0, 0},
        {"1.5 s of load rounds up", {{2, 0.25}, {8, 0.125}}, 2, 0, 0},
        {"3.5 s of play rounds up", {{10, 0.25}, {14, 0.25}}, 2, 4, 4},
        {"shorter than ten frames", {{6, 0.1}}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The HTTP service keeps the requests of earlier cases, so each case checks that exactly
        // one was added.
        const size_t before = http->requests().size();
        KXManager* kx = SpawnSdk();
        for (const auto& [count, seconds] : c.frames)
            Frames(count, seconds);
        engine().SetPaused(true);
        ASSERT_EQ(http->requests().size(), before + 1);
        const Json doc = Json::parse(http->requests().back()->body());
        EXPECT_EQ(doc["session"]["time_load"], c.timeLoad);
        EXPECT_EQ(doc["session"]["time_no_ads"], c.timeNoAds);
        EXPECT_EQ(doc["session"]["fps"], c.fps);
        EXPECT_EQ(doc["session"]["fps_no_ads"], c.fps);
        engine().SetPaused(false);
        // Each case needs a new manager, because load time is counted from its first ten frames.
        engine::DestroyImmediate(&kx->gameObject());
        Step();
    }
}

TEST_F(SessionReportTest, FramesUnderAFullscreenAdAreNotPlaytime) {
    // With -1 the ad does not end by itself; it stays open until CloseAd.
    mediation->interstitialScript.showSeconds = -1;
    SpawnReady();
    Frames(10, 0.1); // load time
    ads().ShowInterstitial();
    // Lifts the waiting time between interstitials, so that the next call, whose result is
    // asserted, can show the ad.
    ads().delayInterstitialOverride = 0.f;
    ads().ResetInterstitialDelay();
    ASSERT_TRUE(ads().ShowInterstitial());
    Step();
    Frames(40, 0.25); // under the ad
    mediation->CloseAd();
    engine().virtualClock()->Advance(30); // the frame that ends the ad is skipped
    Step();
    Frames(10, 0.2);
    engine().SetPaused(true);
    const Json s = Json::parse(http->requests().back()->body())["session"];
    // 40 frames of 0.25 s make 10 s under the ad, which is 4 frames per second. The 10 frames of
    // 0.2 s afterwards make the 2 s without ads.
    EXPECT_EQ(s["time_ads"], 10);
    EXPECT_EQ(s["fps_ads"], 4);
    EXPECT_EQ(s["time_no_ads"], 2);
    EXPECT_EQ(s["fps_no_ads"], 6);
    EXPECT_LT(s["playtime"].get<int>(), 4000) << "neither the ad nor its closing frame count";
    EXPECT_EQ(s["events"]["interstitial_show"], 1);
    EXPECT_EQ(s["ads_interstitial"].size(), 1u);
}

TEST_F(SessionReportTest, AddressIsTheBaseTheVersionAndTheAction) {
    RequestManager::URL_PROD = "https://backend.test/v";
    RequestManager::URL_DEV = "http://127.0.0.1:8080/v";
    struct Case {
        bool dev;
        bool prod;
        std::string url;
    };
    // Development mode alone selects the development base, and prod true brings the production one
    // back. The version 6 is added by the code, not stored in the base.
    const Case cases[] = {{false, false, "https://backend.test/v6/analytics/session"},
                          {true, false, "http://127.0.0.1:8080/v6/analytics/session"},
                          {true, true, "https://backend.test/v6/analytics/session"}};
    for (const Case& c : cases) {
        RequestManager::DEV_MODE = c.dev;
        EXPECT_EQ(RequestManager::GetUrlEmptyStatic("analytics/session", c.prod), c.url);
    }
}

TEST_F(SessionReportTest, EarlyEventsAndTheDocumentBuildBeforeTheFirstFrame) {
    KXManager* kx = SpawnSdk();
    // Before any frame: the ad and level reports already have a document to go into.
    session().AddCustomEventWithGrouping("Revive", 1, {"CorevaneInternal", "RewardedAd"});
    session().InterstitialShow();
    const Json doc = Json::parse(session().GetAppDataJson());
    EXPECT_EQ(doc["device_key"], "device-under-test");
    EXPECT_EQ(doc["game_key"], "riot-test");
    // The groups come before the event name, joined with slashes.
    EXPECT_EQ(doc["session"]["customEvents"][0]["key"], "CorevaneInternal/RewardedAd/Revive");
    EXPECT_EQ(doc["session"]["events"]["interstitial_show"], 1);
    Step();
    EXPECT_TRUE(session().HasSession());
    // If the first frame opened a new session, the event added before it would be lost and the
    // count would be 0.
    EXPECT_EQ(session().GetSession().customEvents.size(), 1u) << "the start reuses the open session";
    (void)kx;
}

TEST_F(SessionReportTest, TheAdvertisingIdArrivesLaterAndGoesIntoTheNextReport) {
    advertisingId->id = "ad-id-42";
    SpawnSdk();
    // The first frame runs Start, which only asks for the id; the answer arrives during the
    // second.
    Step();
    EXPECT_EQ(KXDataManager::GetAdvertisingId(), "") << "asked for at the first frame, answered later";
    Step();
    EXPECT_EQ(KXDataManager::GetAdvertisingId(), "ad-id-42");
    engine().SetPaused(true);
    EXPECT_EQ(Json::parse(http->requests().back()->body())["device_advertising_id"], "ad-id-42");
}

} // namespace
