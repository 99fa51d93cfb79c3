/*
 * Keeps channels and scheduled notifications in memory and rewrites the whole schedule file after
 * each change, with Describe() as its content. Nothing here watches the clock: an entry stays
 * listed after its fire time until CancelAllScheduled clears the schedule, which leaves the
 * channels registered.
 */
#include "engine/services/RecordingNotifications.h"

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"

#include <fstream>

namespace engine {

void RecordingNotifications::RegisterChannel(const NotificationChannel& channel) {
    // Registering an id again replaces the whole channel; fields of the earlier one are not merged
    // in.
    channels_[channel.id] = channel;
    WriteFile();
}

int RecordingNotifications::SendNotification(const LocalNotification& notification,
                                             const std::string& channelId) {
    // An unregistered channel only causes a warning: the notification is still scheduled and gets
    // an id.
    if (!channels_.count(channelId))
        Log::Warning("[Notifications] channel \"" + channelId + "\" is not registered");
    Scheduled s;
    // The counter is not reset by CancelAllScheduled, so an id from before a cancel is not handed
    // out again.
    s.id = nextId_++;
    s.channelId = channelId;
    s.notification = notification;
    scheduled_.push_back(std::move(s));
    WriteFile();
    return scheduled_.back().id;
}

void RecordingNotifications::CancelAllScheduled() {
    scheduled_.clear();
    WriteFile();
}

void RecordingNotifications::SetScheduleFile(const std::string& path) {
    file_ = path;
    // Writes the present schedule at once instead of waiting for the next change. With an empty
    // path this does nothing, and the previous file keeps its last content.
    WriteFile();
}

std::string RecordingNotifications::Describe() const {
    std::string out;
    // The map yields channels in id order, while the notifications below keep scheduling order.
    for (const auto& [id, c] : channels_)
        out += "channel " + id + " \"" + c.name + "\" (" + c.description + ") importance " +
               std::to_string(c.importance) + "\n";
    for (const auto& s : scheduled_) {
        const LocalNotification& n = s.notification;
        out += "#" + std::to_string(s.id) + " on " + s.channelId + " at " + n.fireTime.ToIsoString() + " \"" +
               n.title + "\": " + n.text;
        if (n.repeatMinutes)
            out += " (every " + std::to_string(*n.repeatMinutes) + " min)";
        if (n.number)
            out += " badge " + std::to_string(*n.number);
        out += "\n";
    }
    return out;
}

void RecordingNotifications::WriteFile() const {
    if (file_.empty())
        return;
    std::ofstream out(file_, std::ios::trunc);
    if (!out) {
        Log::Warning("[Notifications] cannot write " + file_);
        return;
    }
    out << Describe();
}

} // namespace engine
