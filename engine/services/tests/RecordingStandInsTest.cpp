#include "engine/services/AppServices.h"
#include "engine/services/DesktopLinkOpener.h"
#include "engine/services/FakeHttp.h"
#include "engine/services/RecordingAnalytics.h"
#include "engine/services/RecordingNotifications.h"
#include "engine/testing/EngineTest.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace engine;

// A file that cannot be opened gives an empty string, so a search for expected text fails, but a
// search for absent text succeeds.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class RecordingStandInsTest : public engine::testing::EngineTest {
protected:
    // Only reserves a path: the process id keeps parallel runs apart, a leftover file is removed,
    // and the path is remembered for the destructor. The service under test creates the file.
    std::string TempFile(const std::string& name) {
        const auto path = std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()));
        std::filesystem::remove(path);
        files_.push_back(path.string());
        return path.string();
    }
    ~RecordingStandInsTest() override {
        for (const auto& f : files_)
            std::filesystem::remove(f);
    }

private:
    std::vector<std::string> files_;
};

TEST(LinkOpenerTest, OnlyWebAndStoreLinksBecomeAnArgumentVector) {
    struct Case {
        std::string url;
        std::vector<std::string> command;
    };
    const std::vector<Case> cases = {
        {"https://example.com/privacy", {"xdg-open", "https://example.com/privacy"}},
        {"HTTP://example.com", {"xdg-open", "HTTP://example.com"}},
        {"market://details?id=com.kx.riot",
         {"xdg-open", "https://play.google.com/store/apps/details?id=com.kx.riot"}},
        {"https://example.com/$(rm -rf ~)", {}},
        {"https://example.com/a;reboot", {"xdg-open", "https://example.com/a;reboot"}}, // no shell reads it
        {"file:///etc/passwd", {}},
        {"javascript:alert(1)", {}},
        {"--help", {}},
        {"https://a\nb", {}},
        {"https://", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopLinkOpener::CommandFor(c.url), c.command) << c.url;
}

TEST_F(RecordingStandInsTest, NotificationScheduleIsWrittenAsReadableLines) {
    RecordingNotifications notifications;
    const std::string file = TempFile("kx_notifications_");
    notifications.SetScheduleFile(file);
    NotificationChannel channel;
    channel.id = "default";
    channel.name = "Default";
    channel.description = "Generic notifications";
    notifications.RegisterChannel(channel);
    LocalNotification n;
    n.title = "Come back";
    n.text = "Your crew waits";
    n.fireTime = DateTime::Now().AddMinutes(1440);
    n.repeatMinutes = 1440;
    n.number = 2;
    notifications.SendNotification(n, "default");
    const std::string text = ReadFile(file);
    // The test sets no importance, so 3 is what an untouched channel is written with.
    EXPECT_NE(text.find("channel default \"Default\" (Generic notifications) importance 3"),
              std::string::npos)
        << text;
    // The expected time is built from the same fireTime, so the result does not depend on when the
    // test runs.
    EXPECT_NE(text.find("#1 on default at " + n.fireTime.ToIsoString() +
                        " \"Come back\": Your crew waits (every 1440 min) badge 2"),
              std::string::npos)
        << text;
    // Cancelling must update the file as well, not just the schedule in memory.
    notifications.CancelAllScheduled();
    EXPECT_EQ(ReadFile(file).find("Come back"), std::string::npos);
}

TEST_F(RecordingStandInsTest, AnalyticsEventsGoToTheRecordLog) {
    RecordingAnalytics analytics;
    const std::string file = TempFile("kx_analytics_");
    ASSERT_TRUE(analytics.log.Open(file));
    analytics.LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")}, {"value", 0.00012}});
    analytics.LogEvent("kx_level_finished");
    EXPECT_EQ(analytics.EventsNamed("ad_impression").size(), 1u);
    const std::string text = ReadFile(file);
    // Text values are written in quotes and numbers bare, with 0.00012 in plain decimal form and
    // not as an exponent.
    EXPECT_NE(text.find("analytics event ad_impression ad_platform=\"AppLovin\", value=0.00012"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("analytics event kx_level_finished"), std::string::npos);
    EXPECT_FALSE(analytics.log.Open("/nonexistent-dir/x.log"));
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "cannot write the record log"));
}

TEST_F(RecordingStandInsTest, ShutdownWaitsForRequestsInFlightWithABound) {
    auto http = std::make_unique<FakeHttp>();
    FakeHttp* raw = http.get();
    // Without automatic answers the request stays in flight, giving Shutdown something to wait
    // for. It flushes once with a limit of 2000 ms, then warns about what it abandons.
    http->autoRespond = false;
    AppServices::Of(engine()).SetHttp(std::move(http));
    AppServices::Current()->http().Post("http://127.0.0.1:1/x", "{}", {});
    engine().Shutdown();
    EXPECT_EQ(raw->flushes(), 1);
    EXPECT_EQ(raw->lastFlushTimeout(), std::chrono::milliseconds(2000));
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "abandoned"));
}

} // namespace
