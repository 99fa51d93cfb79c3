#pragma once

#include "engine/services/HttpRequest.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace engine {

// Asynchronous web requests. Post returns at once; the request runs elsewhere and ends by
// itself even when the caller drops its handle (fire and forget).
class HttpService {
public:
    virtual ~HttpService() = default;
    // Sends a POST of `body` to the absolute `url` with `headers`.
    virtual std::shared_ptr<HttpRequest> Post(const std::string& url, const std::string& body,
                                              const std::map<std::string, std::string>& headers) = 0;
    // Waits up to `timeout` for the requests in flight; true when none is left.
    virtual bool Flush(std::chrono::milliseconds timeout) = 0;
    // Requests not ended yet.
    virtual size_t inFlight() const = 0;
};

} // namespace engine
