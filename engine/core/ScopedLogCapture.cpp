/*
 * Registers itself as a log sink on construction and unregisters on destruction; in between, Write
 * appends entries that the query methods read under the same mutex.
 */
#include "engine/core/ScopedLogCapture.h"

namespace engine {

ScopedLogCapture::ScopedLogCapture(bool silenceConsole) {
    // When captures nest, the inner one finds the console already off and leaves restoreConsole_
    // false, so the outer one turns it back on.
    if (silenceConsole && Log::ConsoleEnabled()) {
        Log::SetConsoleEnabled(false);
        restoreConsole_ = true;
    }
    Log::AddSink(this);
}

ScopedLogCapture::~ScopedLogCapture() {
    Log::RemoveSink(this);
    if (restoreConsole_)
        Log::SetConsoleEnabled(true);
}

void ScopedLogCapture::Write(const LogEntry& entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
}

// Returns a copy, so the caller can walk it without the lock while logging goes on.
std::vector<LogEntry> ScopedLogCapture::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

bool ScopedLogCapture::Contains(LogLevel level, std::string_view substring) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_)
        if (e.level == level && e.message.find(substring) != std::string::npos)
            return true;
    return false;
}

size_t ScopedLogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& e : entries_)
        n += e.level == level ? 1 : 0;
    return n;
}

void ScopedLogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

} // namespace engine
