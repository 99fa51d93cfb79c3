#pragma once

#include <string>
#include <string_view>

namespace engine {

class Object;
class LogSink;

// Severity of a log entry.
enum class LogLevel { Info, Warning, Error };

// One log line as sinks receive it.
struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
    std::string contextName; // name of the context object, empty without one
    int contextId = 0;       // instance id of the context object, 0 without one
};

// The engine log. Entries go to every installed sink; the console sink is on by default.
class Log {
public:
    // Logs an informational message, optionally about `context`.
    static void Info(std::string_view message, const Object* context = nullptr);
    // Logs a warning.
    static void Warning(std::string_view message, const Object* context = nullptr);
    // Logs an error.
    static void Error(std::string_view message, const Object* context = nullptr);
    // Logs at `level`.
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);
    // Adds a sink (not owned; remove it before it dies).
    static void AddSink(LogSink* sink);
    // Removes a sink.
    static void RemoveSink(LogSink* sink);
    // Turns the built-in console output (stdout for info, stderr otherwise) on or off.
    static void SetConsoleEnabled(bool enabled);
    // Whether the console output is on.
    static bool ConsoleEnabled();
};

} // namespace engine
