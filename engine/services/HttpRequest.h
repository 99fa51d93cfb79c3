#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace engine {

// How a web request ended.
enum class HttpResult { InProgress, Success, ConnectionError, ProtocolError };

// One web request, shared by the caller on the main thread and the client's worker: the caller
// polls isDone() from its frame update and then reads the outcome.
class HttpRequest {
public:
    HttpRequest(std::string method, std::string url, std::string body,
                std::map<std::string, std::string> headers);

    const std::string& method() const { return method_; }
    const std::string& url() const { return url_; }
    const std::string& body() const { return body_; }
    const std::map<std::string, std::string>& headers() const { return headers_; }

    // True once the request ended, whatever the outcome.
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    // The outcome (InProgress until done).
    HttpResult result() const;
    // HTTP status code of the reply (0 without one).
    int status() const;
    // The reply body ("" without one).
    std::string text() const;
    // What went wrong ("" on success).
    std::string error() const;

    // Ends the request (the client calls it, once; later calls are ignored).
    void Complete(HttpResult result, int status, std::string text, std::string error);

private:
    const std::string method_;
    const std::string url_;
    const std::string body_;
    const std::map<std::string, std::string> headers_;
    mutable std::mutex mutex_;
    HttpResult result_ = HttpResult::InProgress;
    int status_ = 0;
    std::string text_;
    std::string error_;
    std::atomic<bool> done_{false};
};

} // namespace engine
