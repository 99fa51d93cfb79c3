/*
 * Sets up local notifications when the SDK starts: it registers one channel, drops the schedule
 * left by earlier starts and sends each automatic notification of the configuration to the app's
 * notification service. Other code can schedule more through SendNotification, which uses the same
 * channel, so Awake has to run first.
 */
#include "sdk/notifications/PushNotificationManager.h"

#include "engine/assets/Reflection.h"
#include "engine/core/DateTime.h"
#include "engine/services/AppServices.h"
#include "sdk/core/KXConfig.h"
#include "sdk/core/KXManager.h"

namespace Karvex::Corevane {

namespace {
const char* kChannelId = "default";
}

void PushNotificationManager::Awake() {
    KXManager* kx = kxManager();
    if (kx)
        kx->pushNotificationManager = this;
    engine::NotificationService& notifications = engine::AppServices::Current()->notifications();
    engine::NotificationChannel channel;
    channel.id = kChannelId;
    channel.name = "Default";
    channel.description = "Generic notifications";
    channel.importance = 3;
    channel.canBypassDnd = false;
    channel.canShowBadge = true;
    channel.enableLights = false;
    channel.enableVibration = true;
    channel.lockScreenVisibility = 0;
    notifications.RegisterChannel(channel);
    // The service keeps schedules across starts: without this, each launch adds another copy.
    notifications.CancelAllScheduled();
    // Without a manager or configuration the channel exists and the old schedule is gone, but
    // nothing new is scheduled.
    const KXConfig* config = kx ? kx->kxConfig.get() : nullptr;
    if (!config)
        return;
    // The key and the literal false flags land in unnamed parameters, so they have no influence on
    // the result.
    for (const KXConfig::Notification& n : config->NotificationsAuto)
        SendNotification(n.key, n.title, n.message, n.minutes, false, false, n.optionBadge, n.numberBadge,
                         n.repeats, false, "");
}

void PushNotificationManager::SendNotification(const std::string&, const std::string& title,
                                               const std::string& message, int minutes, bool, bool,
                                               bool oBadge, int numberBadge, bool repeats, bool,
                                               const std::string& category, const std::string&) {
    engine::LocalNotification notification;
    notification.title = title;
    notification.text = message;
    notification.largeIcon = "icon";
    notification.fireTime = engine::DateTime::Now().AddMinutes(minutes);
    notification.group = category;
    // Without the badge both fields stay unset, which differs from a badge number of 0.
    if (oBadge) {
        notification.number = numberBadge;
        notification.color = engine::Color(1.f, 0.f, 0.f, 1.f);
    }
    // The first delay doubles as the interval: with minutes = 30 it fires after 30 minutes and
    // then every 30.
    if (repeats)
        notification.repeatMinutes = minutes;
    engine::AppServices::Current()->notifications().SendNotification(notification, kChannelId);
}

void PushNotificationManager::DeleteNotification(const std::string&) {}

void PushNotificationManager::Register(engine::TypeRegistry& r) {
    r.Component<PushNotificationManager>("PushNotificationManager");
}

} // namespace Karvex::Corevane
