/*
 * Appends stamped lines to a text file that is opened anew for each write, with an empty path_ as
 * the off switch.
 */
#include "engine/services/RecordLog.h"

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <fstream>

namespace engine {

bool RecordLog::Open(const std::string& path) {
    // Cleared first, so a failed open leaves the log off instead of still writing to the earlier
    // file.
    path_.clear();
    if (path.empty())
        return true;
    // Append mode creates a missing file but keeps the lines of an existing one.
    std::ofstream probe(path, std::ios::app);
    if (!probe) {
        Log::Warning("[Services] cannot write the record log " + path);
        return false;
    }
    path_ = path;
    return true;
}

void RecordLog::Write(const std::string& line) {
    if (path_.empty())
        return;
    std::ofstream out(path_, std::ios::app);
    const std::string stamp = Engine::Current() ? DateTime::Now().ToIsoString() : std::string("-");
    out << stamp << ' ' << line << '\n';
}

} // namespace engine
