/*
 * Holds the outcome of one web request, written by one thread while another polls. The mutex
 * guards the four outcome fields; the address, body and headers are const and need no lock.
 */
#include "engine/services/HttpRequest.h"

namespace engine {

HttpRequest::HttpRequest(std::string method, std::string url, std::string body,
                         std::map<std::string, std::string> headers)
    : method_(std::move(method)), url_(std::move(url)), body_(std::move(body)), headers_(std::move(headers)) {
}

HttpResult HttpRequest::result() const {
    std::lock_guard lock(mutex_);
    return result_;
}

int HttpRequest::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

// Returns a copy, as a reference would be read after the lock is gone.
std::string HttpRequest::text() const {
    std::lock_guard lock(mutex_);
    return text_;
}

std::string HttpRequest::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void HttpRequest::Complete(HttpResult result, int status, std::string text, std::string error) {
    {
        std::lock_guard lock(mutex_);
        if (done_.load(std::memory_order_relaxed))
            return;
        result_ = result;
        status_ = status;
        text_ = std::move(text);
        error_ = std::move(error);
    }
    // Set last, with release order: whoever sees isDone() true also sees the finished outcome.
    done_.store(true, std::memory_order_release);
}

} // namespace engine
