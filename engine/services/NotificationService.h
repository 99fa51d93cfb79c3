#pragma once

#include "engine/services/LocalNotification.h"
#include "engine/services/NotificationChannel.h"

#include <string>

namespace engine {

// The phone's local-notification service.
class NotificationService {
public:
    virtual ~NotificationService() = default;
    // Creates or updates a channel.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Schedules `notification` on `channelId`; returns its id.
    virtual int SendNotification(const LocalNotification& notification, const std::string& channelId) = 0;
    // Cancels every notification of this app still scheduled.
    virtual void CancelAllScheduled() = 0;
};

} // namespace engine
