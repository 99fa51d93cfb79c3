/*
 * Formats log messages and delivers them to the console and to registered sinks. The public level
 * functions all pass through Write, which copies the text and the context's name and id into an
 * entry, so sinks need not touch the object. One mutex guards the sink list and console flag, and
 * stays held during delivery.
 */
#include "engine/core/Log.h"

#include "engine/core/LogSink.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {
// The log is process-wide: sinks outlive engines (tests capture across one).
struct LogState {
    // Recursive because sinks run under the lock: one that logs or changes the sink list from its
    // Write would otherwise deadlock.
    std::recursive_mutex mutex;
    std::vector<LogSink*> sinks;
    bool console = true;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "";
    case LogLevel::Warning:
        return "Warning: ";
    case LogLevel::Error:
        return "Error: ";
    }
    return "";
}
} // namespace

void Log::Info(std::string_view message, const Object* context) {
    Write(LogLevel::Info, message, context);
}

void Log::Warning(std::string_view message, const Object* context) {
    Write(LogLevel::Warning, message, context);
}

void Log::Error(std::string_view message, const Object* context) {
    Write(LogLevel::Error, message, context);
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    LogEntry entry;
    entry.level = level;
    entry.message = std::string(message);
    if (context != nullptr) {
        entry.contextName = context->name();
        entry.contextId = context->GetInstanceID();
    }
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.console) {
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
        std::fprintf(out, "%s%s\n", Prefix(level), entry.message.c_str());
        std::fflush(out);
    }
    // A sink removed by another sink during this loop still receives the entry, so it must stay
    // alive until the loop ends.
    const auto sinks = s.sinks; // a sink may remove itself
    for (LogSink* sink : sinks)
        sink->Write(entry);
}

void Log::AddSink(LogSink* sink) {
    if (sink == nullptr)
        return;
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Adding a sink twice has no effect, so each entry reaches it once per write and one
    // RemoveSink is enough.
    if (std::find(s.sinks.begin(), s.sinks.end(), sink) == s.sinks.end())
        s.sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase(s.sinks, sink);
}

void Log::SetConsoleEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

bool Log::ConsoleEnabled() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.console;
}

} // namespace engine
