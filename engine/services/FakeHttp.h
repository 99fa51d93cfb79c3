#pragma once

#include "engine/services/HttpService.h"

#include <memory>
#include <vector>

namespace engine {

// Test double that captures requests. With `autoRespond` every request ends at once with
// `autoStatus` and `autoText`; otherwise the test ends them with Respond / Fail.
class FakeHttp final : public HttpService {
public:
    bool autoRespond = true;
    int autoStatus = 200;
    std::string autoText = "{}";

    std::shared_ptr<HttpRequest> Post(const std::string& url, const std::string& body,
                                      const std::map<std::string, std::string>& headers) override;
    bool Flush(std::chrono::milliseconds timeout) override;
    size_t inFlight() const override;

    // Every request received, oldest first.
    const std::vector<std::shared_ptr<HttpRequest>>& requests() const { return requests_; }
    // Ends request `index` with a reply.
    void Respond(size_t index, int status, std::string text);
    // Ends request `index` with a connection error.
    void Fail(size_t index, std::string error);
    // Number of Flush calls and the last timeout asked for.
    int flushes() const { return flushes_; }
    std::chrono::milliseconds lastFlushTimeout() const { return lastFlushTimeout_; }

private:
    std::vector<std::shared_ptr<HttpRequest>> requests_;
    int flushes_ = 0;
    std::chrono::milliseconds lastFlushTimeout_{0};
};

} // namespace engine
