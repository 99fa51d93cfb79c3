/*
 * Finds, loads and checks the shared library that does the HTTP work, and remembers the outcome
 * for each path. Load settles the path, then LoadFrom opens the file, looks up its two entry
 * points, compares versions and only then asks for the transport.
 */
#include "engine/services/HttpModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>

namespace engine {

namespace {

struct Loaded {
    HttpTransport* transport = nullptr;
    std::string error;
};

Loaded LoadFrom(const std::string& path) {
    Loaded l;
    // RTLD_NOW resolves the module's functions here, so a missing dependency fails the load
    // instead of a later request.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        l.error = "cannot load the HTTP module " + path + ": " + (why ? why : "unknown error");
        return l;
    }
    // Never closed: the transport and the TLS library's state live as long as the process.
    const auto version = reinterpret_cast<HttpTransportVersionFn>(dlsym(handle, kHttpTransportVersionEntry));
    const auto entry = reinterpret_cast<HttpTransportFn>(dlsym(handle, kHttpTransportEntry));
    // When both entry points are missing, the message names the version one.
    if (!version || !entry) {
        l.error = "the HTTP module " + path + " lacks " +
                  (version ? kHttpTransportEntry : kHttpTransportVersionEntry);
        return l;
    }
    // Checked before entry() is called, so no object with a different layout is ever used.
    if (const int built = version(); built != kHttpTransportVersion) {
        l.error = "the HTTP module " + path + " was built for transport version " + std::to_string(built) +
                  ", not " + std::to_string(kHttpTransportVersion);
        return l;
    }
    l.transport = entry();
    if (!l.transport)
        l.error = "the HTTP module " + path + " gave no transport";
    return l;
}

} // namespace

const char* HttpModule::FileName() {
    return KX_HTTP_MODULE_NAME;
}

std::string HttpModule::DefaultPath() {
    std::error_code ec;
    // With the error code, an unreadable link falls through to the build path instead of throwing.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path beside = exe.parent_path() / FileName();
        if (std::filesystem::exists(beside, ec))
            return beside.string();
    }
    return KX_HTTP_MODULE_BUILD_PATH;
}

HttpTransport* HttpModule::Load(const std::string& path, std::string& error) {
    // Keyed by path: each path is tried once (several clients may ask at the same time).
    static std::mutex mutex;
    static std::map<std::string, Loaded> loaded;
    const std::string where = path.empty() ? DefaultPath() : path;
    // Held through the load itself, so a second thread asking for the same path waits and gets the
    // same result.
    std::lock_guard lock(mutex);
    auto it = loaded.find(where);
    if (it == loaded.end())
        it = loaded.emplace(where, LoadFrom(where)).first;
    if (!it->second.transport)
        error = it->second.error;
    return it->second.transport;
}

} // namespace engine
