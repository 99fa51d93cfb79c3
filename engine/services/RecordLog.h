#pragma once

#include <string>

namespace engine {

// A plain text file a recording stand-in appends one line per call to, so a user can read what
// the phone services would have received. Off until a path is set.
class RecordLog {
public:
    // Starts writing to `path` (appending); "" stops. False when the file cannot be opened.
    bool Open(const std::string& path);
    // Appends `line` with the real-world date and a newline, when a file is set.
    void Write(const std::string& line);
    // The file in use ("" when none).
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace engine
