/*
 * Writes log entries to a file as a log sink, registered only if the file opened; ok_ keeps that
 * result so the destructor removes only a sink that was added.
 */
#include "app/LogFile.h"

#include "engine/core/Log.h"

namespace app {

LogFile::LogFile(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc) {
    ok_ = static_cast<bool>(out_);
    if (ok_)
        engine::Log::AddSink(this);
}

LogFile::~LogFile() {
    // Unregistering comes first: out_ is destroyed after this body.
    if (ok_)
        engine::Log::RemoveSink(this);
}

void LogFile::Write(const engine::LogEntry& entry) {
    switch (entry.level) {
    case engine::LogLevel::Warning:
        out_ << "Warning: ";
        break;
    case engine::LogLevel::Error:
        out_ << "Error: ";
        break;
    case engine::LogLevel::Info:
        break;
    }
    out_ << entry.message << '\n';
    out_.flush();
}

} // namespace app
