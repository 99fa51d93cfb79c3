/*
 * Runs the recording and desktop in-scene ad services under the engine's frame loop and checks
 * when their callbacks arrive. Each test puts a service in the AppServices hub, makes calls on it,
 * then runs frames with Step or Advance before reading the results. Handlers capture locals by
 * reference, so counters and vectors in the test body show what was delivered.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/AppServices.h"
#include "engine/services/DesktopInSceneAds.h"
#include "engine/services/RecordingInSceneAds.h"
#include "engine/testing/EngineTest.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace engine;

class InSceneAdsTest : public engine::testing::EngineTest {
protected:
    // Installs `service` in the hub so the frame loop ticks it, and returns it.
    template <class T> T* Install() {
        // The raw pointer is taken before the move, because the hub owns the service afterwards.
        // It stays usable only as long as the hub keeps that service.
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        AppServices::Of(engine()).SetInSceneAds(std::move(owned));
        return raw;
    }
};

TEST_F(InSceneAdsTest, InitImpressionsAndClicksAnswerOnALaterFrame) {
    auto* ads = Install<RecordingInSceneAds>();
    int started = 0;
    // Success adds 1 and failure adds 100, so a count of exactly 1 after the step rules out a
    // failure, a missing answer and a repeated one.
    ads->Init([&](bool ok) { started += ok ? 1 : 100; });
    EXPECT_FALSE(ads->IsInitialized());
    EXPECT_EQ(started, 0);
    Step();
    EXPECT_TRUE(ads->IsInitialized());
    EXPECT_EQ(started, 1);

    std::vector<InSceneImpression> seen;
    ads->onImpression.Add([&](const InSceneImpression& i) { seen.push_back(i); });
    ads->SimulateImpression({"Billboard", 0.25, "FR", "EUR"});
    EXPECT_TRUE(seen.empty());
    Step();
    // The assertion ends the test on a wrong size, as seen[0] below would otherwise read past the
    // end of an empty vector.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].placementName, "Billboard");
    EXPECT_DOUBLE_EQ(seen[0].netRevenue, 0.25);
    EXPECT_EQ(seen[0].countryCode, "FR");
    EXPECT_EQ(seen[0].currency, "EUR");
}

TEST_F(InSceneAdsTest, ClicksLandOnlyWhileEnabledWhenTheyArrive) {
    auto* ads = Install<RecordingInSceneAds>();
    ads->Init(nullptr);
    Step();
    const int id = ads->AddPlacement("Billboard", {0, 2, 10}, {4, 2});
    int clicks = 0;
    ads->onClick.Add([&](const InSceneAdContent& c) {
        EXPECT_EQ(c.placementName, "Billboard");
        ++clicks;
    });
    // The flags are the setting when Click is called and the setting when the next frame delivers
    // it. Only the second decides: true then false gives 0 clicks, false then true gives 1.
    struct Case {
        const char* what;
        bool enabledAtClick;
        bool enabledWhenDue;
        int clicks;
    };
    const Case cases[] = {
        {"disabled", false, false, 0},
        {"enabled", true, true, 1},
        {"disabled before it lands", true, false, 0},
        {"enabled before it lands", false, true, 1},
    };
    for (const Case& c : cases) {
        clicks = 0;
        ads->EnableClicks(c.enabledAtClick);
        ads->Click(id);
        EXPECT_EQ(clicks, 0) << c.what; // never inside the call
        ads->EnableClicks(c.enabledWhenDue);
        Step();
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
    clicks = 0;
    // The last row left clicks enabled, so a count of 0 here comes from the unknown id and not
    // from the setting.
    ads->Click(id + 100); // unknown placement
    Step();
    EXPECT_EQ(clicks, 0);
}

TEST_F(InSceneAdsTest, AFailedStartRaisesNothing) {
    auto* ads = Install<RecordingInSceneAds>();
    ads->initSucceeds = false;
    // Starts as true so that a callback that never came would fail the check below.
    bool result = true;
    ads->Init([&](bool ok) { result = ok; });
    Step();
    EXPECT_FALSE(result);
    int events = 0;
    ads->onImpression.Add([&](const InSceneImpression&) { ++events; });
    ads->onClick.Add([&](const InSceneAdContent&) { ++events; });
    // With clicks enabled, only the failed start can account for the missing click.
    ads->EnableClicks(true);
    ads->SimulateImpression({"Billboard", 1.0, "US", "USD"});
    ads->SimulateClick({"Billboard", "x"});
    Step(2);
    EXPECT_EQ(events, 0);
}

TEST_F(InSceneAdsTest, RecordingDoubleKeepsAReadableLog) {
    auto* ads = Install<RecordingInSceneAds>();
    // The process id keeps parallel runs apart, and removing an old file stops earlier text from
    // satisfying the search at the end.
    const auto path = std::filesystem::temp_directory_path() / ("kx_inscene_" + std::to_string(::getpid()));
    std::filesystem::remove(path);
    ASSERT_TRUE(ads->log.Open(path.string()));
    GameObject* cam = GameObject::Create("Camera");
    ads->SetCamera(Ref<Component>(&cam->transform()));
    ads->SetAutoCamera(false);
    ads->Init(nullptr);
    Step();
    const int id = ads->AddPlacement("Billboard", {0, 0, 0}, {1, 1});
    ads->EnableClicks(false);
    ads->Click(id);
    Step();
    ads->RemovePlacement(id);
    // The whole list is compared, so order matters and an extra entry fails. "init" marks the call
    // and "init ok" its answer during the step; a click made while disabled leaves an entry too.
    const std::vector<std::string> expected = {"camera set",
                                               "auto camera off",
                                               "init",
                                               "init ok",
                                               "placement Billboard",
                                               "clicks off",
                                               "click ignored Billboard",
                                               "placement removed Billboard"};
    EXPECT_EQ(ads->calls(), expected);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("inscene click ignored Billboard"), std::string::npos) << text.str();
    std::filesystem::remove(path);
}

// "Early" is added before Init and "Late" a frame after it. About 0.5 s in, neither has been
// filled; at about 1.5 s both have, in the order they were added. Three more seconds bring no
// second impression for either.
TEST_F(InSceneAdsTest, DesktopStandInFillsEachPlacementOnceAfterASecond) {
    auto* ads = Install<DesktopInSceneAds>();
    ads->AddPlacement("Early", {0, 0, 0}, {1, 1});
    std::vector<std::string> seen;
    ads->onImpression.Add([&](const InSceneImpression& i) {
        EXPECT_GT(i.netRevenue, 0.0);
        EXPECT_EQ(i.currency, "USD");
        seen.push_back(i.placementName);
    });
    ads->Init(nullptr);
    Step();
    ads->AddPlacement("Late", {0, 0, 0}, {1, 1});
    Advance(0.5);
    EXPECT_TRUE(seen.empty());
    Advance(1.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"Early", "Late"}));
    Advance(3.0);
    EXPECT_EQ(seen.size(), 2u);
}

} // namespace
