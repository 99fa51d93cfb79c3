#pragma once

#include "engine/core/Log.h"

namespace engine {

// Receives log entries; install with Log::AddSink.
class LogSink {
public:
    virtual ~LogSink() = default;
    // Called for every entry, on the thread that logged it.
    virtual void Write(const LogEntry& entry) = 0;
};

} // namespace engine
