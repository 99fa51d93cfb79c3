/*
 * Starts the SDK with a two-entry notification list and inspects what reached the fixture's
 * notification service. The first test checks the channel and each scheduled field; the second
 * restarts the SDK against the same service to show that schedules are replaced.
 */
#include "engine/core/DateTime.h"
#include "sdk/ads/tests/MarketingFixture.h"

using namespace Karvex::Corevane;

namespace {

class PushNotificationManagerTest : public sdk_test::MarketingTest {
protected:
    // The two entries cover opposite branches of SendNotification: daily repeats and carries a
    // badge, once does neither.
    static std::shared_ptr<KXConfig> WithNotifications() {
        auto config = AdsConfig();
        KXConfig::Notification daily;
        daily.key = "d1";
        daily.title = "Riot Run";
        daily.message = "The streets are waiting";
        daily.minutes = 1440;
        daily.repeats = true;
        daily.optionBadge = true;
        daily.numberBadge = 3;
        KXConfig::Notification once;
        once.title = "Quick";
        once.message = "One more run?";
        once.minutes = 30;
        once.optionBadge = false;
        config->NotificationsAuto = {daily, once};
        return config;
    }
};

TEST_F(PushNotificationManagerTest, RegistersTheChannelAndSchedulesTheList) {
    // Taken before the spawn because fire times are compared to the millisecond: the checks hold
    // only if the clock reads the same when Awake schedules.
    const engine::DateTime start = engine::DateTime::Now();
    SpawnSdk(WithNotifications());
    const engine::NotificationChannel& channel = notifications->channels().at("default");
    EXPECT_EQ(channel.name, "Default");
    EXPECT_EQ(channel.description, "Generic notifications");
    EXPECT_EQ(channel.group, "");
    EXPECT_EQ(channel.importance, 3);
    EXPECT_FALSE(channel.canBypassDnd);
    EXPECT_TRUE(channel.canShowBadge);
    EXPECT_FALSE(channel.enableLights);
    EXPECT_TRUE(channel.enableVibration);
    EXPECT_TRUE(channel.vibrationPattern.empty());
    EXPECT_EQ(channel.lockScreenVisibility, 0);

    const auto& scheduled = notifications->scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    const engine::LocalNotification& daily = scheduled[0].notification;
    EXPECT_EQ(scheduled[0].channelId, "default");
    EXPECT_EQ(daily.title, "Riot Run");
    EXPECT_EQ(daily.text, "The streets are waiting");
    EXPECT_EQ(daily.smallIcon, "");
    EXPECT_EQ(daily.largeIcon, "icon");
    EXPECT_EQ(daily.group, "");
    EXPECT_EQ(daily.fireTime.ToUnixMilliseconds(), start.AddMinutes(1440).ToUnixMilliseconds());
    EXPECT_EQ(daily.number, 3);
    ASSERT_TRUE(daily.color.has_value());
    EXPECT_EQ(*daily.color, engine::Color(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(daily.repeatMinutes, 1440);

    const engine::LocalNotification& once = scheduled[1].notification;
    // Optional fields must be absent rather than zero when badge and repetition are off.
    EXPECT_FALSE(once.number.has_value());
    EXPECT_FALSE(once.color.has_value());
    EXPECT_FALSE(once.repeatMinutes.has_value());
    EXPECT_EQ(once.fireTime.ToUnixMilliseconds(), start.AddMinutes(30).ToUnixMilliseconds());
    EXPECT_EQ(PushNotificationManager::GetStatus(), "");
}

TEST_F(PushNotificationManagerTest, ASecondStartReplacesTheScheduleInsteadOfDoublingIt) {
    KXManager* first = SpawnSdk(WithNotifications());
    Step();
    // Only the SDK object goes away; the service keeps its two entries, so a start that did not
    // cancel them would end with four.
    engine::DestroyImmediate(&first->gameObject());
    Step();
    SpawnSdk(WithNotifications());
    EXPECT_EQ(notifications->scheduled().size(), 2u);
    Step();

    KXManager* second = KXManager::instance.Get();
    engine::DestroyImmediate(&second->gameObject());
    Step();
    // A start with no automatic notifications still has to cancel the two left from before.
    auto empty = AdsConfig();
    SpawnSdk(empty);
    EXPECT_TRUE(notifications->scheduled().empty());
    EXPECT_EQ(notifications->channels().count("default"), 1u) << "the channel is registered all the same";
}

} // namespace
