#pragma once

#include "engine/core/LogSink.h"

#include <mutex>
#include <string_view>
#include <vector>

namespace engine {

// Records every log entry while it lives (for tests); optionally silences the console.
class ScopedLogCapture final : public LogSink {
public:
    explicit ScopedLogCapture(bool silenceConsole = true);
    ~ScopedLogCapture() override;
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    void Write(const LogEntry& entry) override;
    // The entries recorded so far.
    std::vector<LogEntry> entries() const;
    // True when an entry of `level` contains `substring`.
    bool Contains(LogLevel level, std::string_view substring) const;
    // Number of entries of `level`.
    size_t Count(LogLevel level) const;
    // Forgets the recorded entries.
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    bool restoreConsole_ = false;
};

} // namespace engine
