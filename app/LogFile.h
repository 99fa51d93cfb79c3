#pragma once

#include "engine/core/LogSink.h"

#include <fstream>
#include <string>

namespace app {

// Copies every log line to a file, as the console shows it ("Error: ..." for errors), flushed per
// line so a crash keeps what came before. Installed while it lives.
class LogFile final : public engine::LogSink {
public:
    // Opens (truncates) `path`; check ok() before relying on it.
    explicit LogFile(const std::string& path);
    ~LogFile() override;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // True when the file is open and installed.
    bool ok() const { return ok_; }
    void Write(const engine::LogEntry& entry) override;

private:
    std::ofstream out_;
    bool ok_ = false;
};

} // namespace app
