#pragma once

#include "engine/services/HttpTransport.h"

#include <string>

namespace engine {

// The shared module that holds the HTTP and TLS libraries (see HttpTransport.h). Loaded on the
// first request that needs it, on whichever thread sends it, and kept for the life of the process.
struct HttpModule {
    // File name of the module.
    static const char* FileName();
    // Where the module is looked for: beside the running executable when it is there, else in the
    // build tree it was built in.
    static std::string DefaultPath();
    // The transport of the module at `path` ("" : DefaultPath()), loaded now if need be; nullptr when
    // it cannot be (`error` then names the module and says why). A failure is remembered, not retried.
    static HttpTransport* Load(const std::string& path, std::string& error);
};

} // namespace engine
