#include "engine/core/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

namespace engine {

namespace {
// A file that is absent, unreadable or empty gives an empty string, which callers take as the
// signal to use their fallback.
std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in)
        std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

// FNV-1a over two seeds gives 128 bits; the raw machine id is never exposed.
std::string HashToHex(const std::string& text) {
    auto fnv = [&](uint64_t h) {
        // The bytes must be unsigned: a signed char above 127 would be sign-extended and flip the
        // upper bits of the hash. The multiplication wraps modulo 2^64 by design.
        for (unsigned char c : text) {
            h ^= c;
            h *= 1099511628211ull;
        }
        return h;
    };
    const uint64_t a = fnv(1469598103934665603ull), b = fnv(0x84222325cbf29ce4ull);
    // Two zero-padded groups of 16 digits plus the terminator; the padding keeps the id at 32
    // characters even when a hash has leading zeros.
    char buf[33];
    std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    return buf;
}

// Returns the value of the first line that starts with `key`, so on a machine with several
// processors it describes the first one listed. With key "model name", the line "model name : Foo"
// gives "Foo". No match gives an empty string.
std::string CpuInfoField(const std::string& key) {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) {
            const auto colon = line.find(':');
            if (colon != std::string::npos) {
                std::string v = line.substr(colon + 1);
                while (!v.empty() && v.front() == ' ')
                    v.erase(v.begin());
                return v;
            }
        }
    return {};
}

struct Facts {
    std::string deviceId, model, os, cpu;
    int memoryMb = 0, processors = 1, frequency = 0;
};

// The static is filled on the first call, and the language makes concurrent first calls wait for
// it. Later changes to the system are not seen, and references into it stay valid while the
// program runs.
const Facts& Read() {
    static const Facts facts = [] {
        Facts f;
        std::string machine = ReadFirstLine("/etc/machine-id");
        if (machine.empty())
            machine = ReadFirstLine("/var/lib/dbus/machine-id");
        if (machine.empty()) {
            // gethostname may leave a truncated name without a terminator; the zeroed buffer and
            // the byte held back supply one.
            char host[256] = {};
            gethostname(host, sizeof host - 1);
            machine = host;
        }
        // The id depends on this prefix and on both seeds, so changing any of them gives existing
        // machines a new id.
        f.deviceId = HashToHex("kx-device:" + machine);
        f.model = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
        if (f.model.empty())
            f.model = "PC";
        utsname u{};
        std::string os = "Linux";
        if (uname(&u) == 0)
            os = std::string(u.sysname) + " " + u.release;
        std::ifstream rel("/etc/os-release");
        std::string line;
        while (std::getline(rel, line))
            if (line.rfind("PRETTY_NAME=", 0) == 0) {
                // 12 is the length of "PRETTY_NAME=". The value "Foo Linux" in quotes loses its
                // first and last character, and is appended after the kernel name and release.
                std::string v = line.substr(12);
                if (v.size() >= 2 && v.front() == '"')
                    v = v.substr(1, v.size() - 2);
                os += " " + v;
            }
        f.os = os;
        // sysconf returns -1 when it cannot tell, which leaves the size at 0. The product is taken
        // in 64 bits before dividing: 2097152 pages of 4096 bytes give 8192 MB.
        const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
        if (pages > 0 && pageSize > 0)
            f.memoryMb = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
        // hardware_concurrency may return 0 for unknown, so the count is held to at least 1.
        const unsigned n = std::thread::hardware_concurrency();
        f.processors = n > 0 ? static_cast<int>(n) : 1;
        // This file is in kHz, so 3600000 becomes 3600 MHz. Without it, the figure from
        // /proc/cpuinfo is used, already in MHz and cut to a whole number; if that is absent too,
        // the result is 0.
        std::string khz = ReadFirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
        if (!khz.empty())
            f.frequency = static_cast<int>(std::strtol(khz.c_str(), nullptr, 10) / 1000);
        else
            f.frequency = static_cast<int>(std::strtod(CpuInfoField("cpu MHz").c_str(), nullptr));
        f.cpu = CpuInfoField("model name");
        if (f.cpu.empty())
            f.cpu = "Unknown";
        return f;
    }();
    return facts;
}

// An empty optional means no override, which keeps 0 usable as an override. The reported values
// use 0 for not reported.
struct Overrides {
    std::mutex mutex;
    std::optional<std::string> deviceId;
    std::optional<SystemLanguage> language;
    std::optional<int> systemMemory, graphicsMemory, shaderLevel;
    int reportedGraphicsMemory = 0, reportedShaderLevel = 0;
};
Overrides& Over() {
    static Overrides o;
    return o;
}
} // namespace

const std::string& SystemInfo::DeviceUniqueIdentifier() {
    auto& o = Over();
    std::lock_guard lock(o.mutex);
    return o.deviceId ? *o.deviceId : Read().deviceId;
}

const std::string& SystemInfo::DeviceModel() {
    return Read().model;
}

const std::string& SystemInfo::OperatingSystem() {
    return Read().os;
}

int SystemInfo::SystemMemorySize() {
    {
        // The block ends the lock before Read(), whose first call does file access.
        auto& o = Over();
        std::lock_guard lock(o.mutex);
        if (o.systemMemory)
            return *o.systemMemory;
    }
    return Read().memoryMb;
}

int SystemInfo::GraphicsMemorySize() {
    auto& o = Over();
    std::lock_guard lock(o.mutex);
    if (o.graphicsMemory)
        return *o.graphicsMemory;
    return o.reportedGraphicsMemory > 0 ? o.reportedGraphicsMemory : kStandInGraphicsMemory;
}

int SystemInfo::GraphicsShaderLevel() {
    auto& o = Over();
    std::lock_guard lock(o.mutex);
    if (o.shaderLevel)
        return *o.shaderLevel;
    return o.reportedShaderLevel > 0 ? o.reportedShaderLevel : kStandInShaderLevel;
}

void SystemInfo::SetGraphicsFacts(int memoryMb, int shaderLevel) {
    auto& o = Over();
    std::lock_guard lock(o.mutex);
    o.reportedGraphicsMemory = memoryMb > 0 ? memoryMb : 0;
    o.reportedShaderLevel = shaderLevel > 0 ? shaderLevel : 0;
}

namespace {
// A negative value clears the override, while 0 is stored as a real one. The lock is taken here,
// so callers just pass a reference to the slot and must not hold the mutex.
void SetOrReset(std::optional<int>& slot, int value) {
    auto& o = Over();
    std::lock_guard lock(o.mutex);
    if (value < 0)
        slot.reset();
    else
        slot = value;
}
} // namespace

void SystemInfo::OverrideSystemMemorySize(int mb) {
    SetOrReset(Over().systemMemory, mb);
}

void SystemInfo::OverrideGraphicsMemorySize(int mb) {
    SetOrReset(Over().graphicsMemory, mb);
}

void SystemInfo::OverrideGraphicsShaderLevel(int level) {
    SetOrReset(Over().shaderLevel, level);
}

int SystemInfo::ProcessorCount() {
    return Read().processors;
}

int SystemInfo::ProcessorFrequency() {
    return Read().frequency;
}

const std::string& SystemInfo::ProcessorType() {
    return Read().cpu;
}

SystemLanguage SystemInfo::SystemLanguage() {
    {
        auto& o = Over();
        std::lock_guard lock(o.mutex);
        if (o.language)
            return *o.language;
    }
    // The usual POSIX precedence: the first variable that is set and not empty decides alone. With
    // LC_ALL=C and LANG=de_DE the answer is Unknown, and LANG is not consulted.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v != nullptr && *v != '\0') {
            const std::string_view s(v);
            // The last test covers forms such as "C.UTF-8", which name an encoding but no
            // language.
            if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0)
                return SystemLanguage::Unknown;
            return LanguageFromLocale(s);
        }
    }
    return SystemLanguage::Unknown;
}

// An empty id removes the override, so the hashed machine id is returned again.
void SystemInfo::OverrideDeviceUniqueIdentifier(std::string id) {
    auto& o = Over();
    std::lock_guard lock(o.mutex);
    if (id.empty())
        o.deviceId.reset();
    else
        o.deviceId = std::move(id);
}

// The type needs its namespace here because the method of the same name hides it in class scope.
// Unknown is stored like any other language and does not clear the override; ClearOverrides does.
void SystemInfo::OverrideSystemLanguage(engine::SystemLanguage language) {
    auto& o = Over();
    std::lock_guard lock(o.mutex);
    o.language = language;
}

// Leaves the reported graphics values in place, as they are facts rather than overrides.
void SystemInfo::ClearOverrides() {
    auto& o = Over();
    std::lock_guard lock(o.mutex);
    o.deviceId.reset();
    o.language.reset();
    o.systemMemory.reset();
    o.graphicsMemory.reset();
    o.shaderLevel.reset();
}

} // namespace engine
