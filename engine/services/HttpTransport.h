#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace engine {

// One web request as the transport sends it: the client has already checked the address.
struct HttpTransportRequest {
    // "http" or "https".
    std::string scheme;
    // "scheme://host[:port]".
    std::string origin;
    // Path and query, starting with '/'.
    std::string path;
    std::string body;
    // Header names as the caller gave them; "Content-Type" among them (any case) sets the body's type.
    std::map<std::string, std::string> headers;
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds readTimeout{10000};
    std::chrono::milliseconds writeTimeout{5000};
    // Certificate bundle for https ("" : the TLS library's default).
    std::string caBundlePath;
    // Host name and the numeric address to connect to for it (both "" : the library's own lookup).
    std::string host;
    std::string hostAddress;
};

// How the transport ended a request.
struct HttpTransportReply {
    // False when no reply came (`error` then says why); true for any status.
    bool replied = false;
    int status = 0;
    std::string body;
    std::string error;
};

// One request being sent. Send runs once on the client's worker; Stop may come from any thread while
// it runs and makes it end as soon as it can (not during a connect or a name lookup).
class HttpExchange {
public:
    virtual ~HttpExchange() = default;
    // Sends the request and waits for the whole reply or an error.
    virtual HttpTransportReply Send() = 0;
    // Asks a running Send to give up.
    virtual void Stop() = 0;
};

// What the HTTP module gives the client: the TLS and HTTP libraries live only in that module, so a
// process that never sends a request never loads them.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // A new exchange for `request`, not sent yet.
    virtual std::unique_ptr<HttpExchange> Open(const HttpTransportRequest& request) = 0;
};

// Bumped whenever the types above change, so a stale module is refused instead of misread.
inline constexpr int kHttpTransportVersion = 1;

// The module's two entry points, C functions looked up by name.
// Gives kHttpTransportVersion as the module was built.
inline constexpr const char* kHttpTransportVersionEntry = "kx_http_transport_version";
using HttpTransportVersionFn = int (*)();
// Gives the module's transport, alive until the process ends.
inline constexpr const char* kHttpTransportEntry = "kx_http_transport";
using HttpTransportFn = HttpTransport* (*)();

} // namespace engine
