#pragma once

#include "engine/services/NotificationService.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

// Local notifications on a desktop and in tests: keeps the channels and the schedule, and can
// write the schedule to a text file a user can read. Like the phone service, the schedule
// persists across application starts only when a file backs it (`SetScheduleFile`).
class RecordingNotifications final : public NotificationService {
public:
    // One scheduled notification.
    struct Scheduled {
        int id = 0;
        std::string channelId;
        LocalNotification notification;
    };

    void RegisterChannel(const NotificationChannel& channel) override;
    int SendNotification(const LocalNotification& notification, const std::string& channelId) override;
    void CancelAllScheduled() override;

    // Channels by id.
    const std::map<std::string, NotificationChannel>& channels() const { return channels_; }
    // The schedule, in scheduling order.
    const std::vector<Scheduled>& scheduled() const { return scheduled_; }
    // Writes the schedule to `path` after every change ("" stops); the file lists one
    // notification per line.
    void SetScheduleFile(const std::string& path);
    // The schedule as the file shows it.
    std::string Describe() const;

private:
    void WriteFile() const;

    std::map<std::string, NotificationChannel> channels_;
    std::vector<Scheduled> scheduled_;
    int nextId_ = 1;
    std::string file_;
};

} // namespace engine
