/*
 * Stores each posted request and completes it from preset or test-given replies, without any
 * network. Requests are never removed, so an index into requests() stays valid.
 */
#include "engine/services/FakeHttp.h"

namespace engine {

std::shared_ptr<HttpRequest> FakeHttp::Post(const std::string& url, const std::string& body,
                                            const std::map<std::string, std::string>& headers) {
    auto request = std::make_shared<HttpRequest>("POST", url, body, headers);
    requests_.push_back(request);
    // Completes before Post returns, so the caller receives a request that is already done.
    if (autoRespond)
        Respond(requests_.size() - 1, autoStatus, autoText);
    return request;
}

void FakeHttp::Respond(size_t index, int status, std::string text) {
    if (index >= requests_.size())
        return;
    // 404 gives ProtocolError with the error "HTTP/1.1 404"; 200 gives Success with an empty
    // error.
    const HttpResult result = status >= 400 ? HttpResult::ProtocolError : HttpResult::Success;
    requests_[index]->Complete(result, status, std::move(text),
                               status >= 400 ? "HTTP/1.1 " + std::to_string(status) : std::string());
}

void FakeHttp::Fail(size_t index, std::string error) {
    if (index < requests_.size())
        requests_[index]->Complete(HttpResult::ConnectionError, 0, "", std::move(error));
}

// Never waits: notes the call and reports whether nothing is pending.
bool FakeHttp::Flush(std::chrono::milliseconds timeout) {
    ++flushes_;
    lastFlushTimeout_ = timeout;
    return inFlight() == 0;
}

size_t FakeHttp::inFlight() const {
    size_t n = 0;
    for (const auto& r : requests_)
        n += r->isDone() ? 0 : 1;
    return n;
}

} // namespace engine
