#include "engine/services/HttpClient.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

namespace engine {

struct HttpClient::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<HttpRequest>> queue;
    std::shared_ptr<HttpRequest> current;
    httplib::Client* activeClient = nullptr;
    bool stopping = false;
    // Apart from `mutex`, which stopping a connecting client can hold for a long time.
    std::mutex doneMutex;
    std::condition_variable doneChanged;
    bool workerDone = false;
    // End of the last Flush's wait: shutting down never waits past it.
    std::optional<std::chrono::steady_clock::time_point> flushDeadline;
};

namespace {

// Scheme, "scheme://host[:port]" and path of an absolute http(s) address; false when it is not one.
bool SplitUrl(const std::string& url, std::string& scheme, std::string& origin, std::string& path) {
    for (const unsigned char c : url)
        if (c <= 0x20 || c == 0x7f)
            return false; // spaces and control characters could smuggle extra request lines
    const size_t sep = url.find("://");
    if (sep == std::string::npos)
        return false;
    scheme = url.substr(0, sep);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http" && scheme != "https")
        return false;
    const size_t hostStart = sep + 3;
    const size_t pathStart = url.find_first_of("/?#", hostStart);
    const std::string authority =
        url.substr(hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
    if (authority.empty() || authority.find('@') != std::string::npos)
        return false;
    origin = scheme + "://" + authority;
    path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    if (path.front() != '/')
        path = "/" + path;
    if (const size_t hash = path.find('#'); hash != std::string::npos)
        path.resize(hash);
    return true;
}

// The host of "scheme://host[:port]" as the HTTP library names it (no brackets round IPv6).
std::string HostOf(const std::string& origin) {
    const std::string authority = origin.substr(origin.find("://") + 3);
    if (authority.front() == '[')
        return authority.substr(1, authority.find(']') - 1);
    return authority.substr(0, authority.find(':'));
}

std::string DefaultCaBundle() {
    for (const char* p : {"/etc/ssl/certs/ca-certificates.crt", "/etc/pki/tls/certs/ca-bundle.crt"})
        if (std::filesystem::exists(p))
            return p;
    return "";
}

template <class Duration>
void SetTimeouts(httplib::Client& client, Duration connect, Duration read, Duration write) {
    client.set_connection_timeout(connect);
    client.set_read_timeout(read);
    client.set_write_timeout(write);
}

} // namespace

HttpClient::HttpClient() : HttpClient(Options{}) {}

HttpClient::HttpClient(Options options) : options_(std::move(options)), shared_(std::make_shared<Shared>()) {
    if (options_.caBundlePath.empty())
        options_.caBundlePath = DefaultCaBundle();
    // The worker holds its own share of the state: it may outlive the client (see the destructor).
    worker_ = std::thread([shared = shared_, options = options_] {
        Run(*shared, options);
        std::lock_guard lock(shared->doneMutex);
        shared->workerDone = true;
        shared->doneChanged.notify_all();
    });
}

HttpClient::~HttpClient() {
    std::deque<std::shared_ptr<HttpRequest>> queued;
    std::chrono::steady_clock::time_point deadline;
    bool active = false;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        queued = std::move(shared_->queue);
        shared_->queue.clear();
        active = shared_->activeClient != nullptr;
        deadline = shared_->flushDeadline.value_or(std::chrono::steady_clock::now() + options_.stopTimeout);
    }
    shared_->changed.notify_all();
    // Stopping a client blocks while it connects (or looks its host up), so it runs on a thread of
    // its own; the request ends as soon as it can.
    if (active)
        std::thread([shared = shared_] {
            std::lock_guard lock(shared->mutex);
            if (shared->activeClient)
                shared->activeClient->stop();
        }).detach();
    // A request stuck where it cannot be stopped must not hold up the quit past the flush limit:
    // after a flush that ran out of time, wait only what is left of it, else `stopTimeout`.
    std::unique_lock doneLock(shared_->doneMutex);
    const bool done =
        shared_->doneChanged.wait_until(doneLock, deadline, [this] { return shared_->workerDone; });
    doneLock.unlock();
    if (done)
        worker_.join();
    else
        worker_.detach(); // finishes on its own and frees the state it shares
    for (auto& request : queued)
        request->Complete(HttpResult::ConnectionError, 0, "", "Request aborted: the client shut down");
}

std::shared_ptr<HttpRequest> HttpClient::Post(const std::string& url, const std::string& body,
                                              const std::map<std::string, std::string>& headers) {
    auto request = std::make_shared<HttpRequest>("POST", url, body, headers);
    {
        std::lock_guard lock(shared_->mutex);
        shared_->queue.push_back(request);
    }
    shared_->changed.notify_all();
    return request;
}

bool HttpClient::Flush(std::chrono::milliseconds timeout) {
    std::unique_lock lock(shared_->mutex);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const bool finished = shared_->changed.wait_until(
        lock, deadline, [this] { return shared_->queue.empty() && !shared_->current; });
    // Only a flush that ran out of time leaves a limit for the shutdown that follows.
    shared_->flushDeadline = finished ? std::nullopt : std::optional(deadline);
    return finished;
}

size_t HttpClient::inFlight() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->queue.size() + (shared_->current ? 1 : 0);
}

void HttpClient::Run(Shared& shared, const Options& options) {
    for (;;) {
        std::shared_ptr<HttpRequest> request;
        {
            std::unique_lock lock(shared.mutex);
            shared.changed.wait(lock, [&shared] { return shared.stopping || !shared.queue.empty(); });
            if (shared.stopping)
                return;
            request = shared.queue.front();
            shared.queue.pop_front();
            shared.current = request;
        }

        std::string scheme, origin, path;
        if (!SplitUrl(request->url(), scheme, origin, path)) {
            request->Complete(HttpResult::ConnectionError, 0, "",
                              "Unsupported or malformed URL: " + request->url());
        } else {
            httplib::Client client(origin);
            SetTimeouts(client, options.connectTimeout, options.readTimeout, options.writeTimeout);
            if (scheme == "https") {
                client.enable_server_certificate_verification(true);
                if (!options.caBundlePath.empty())
                    client.set_ca_cert_path(options.caBundlePath);
            }
            httplib::Headers headers;
            std::string contentType = "text/plain";
            for (const auto& [name, value] : request->headers()) {
                std::string lower = name;
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return std::tolower(c); });
                if (lower == "content-type")
                    contentType = value;
                else
                    headers.emplace(name, value);
            }
            // A lookup handed in by the owner runs before the request is marked active: nothing could
            // stop it anyway, and a quit that came meanwhile is seen just below.
            std::string unresolved;
            if (options.resolveHost) {
                const std::string host = HostOf(origin);
                const std::string address = options.resolveHost(host);
                if (address.empty())
                    unresolved = host;
                else
                    client.set_hostname_addr_map({{host, address}});
            }
            bool aborted = false;
            {
                std::lock_guard lock(shared.mutex);
                aborted = shared.stopping;
                if (!aborted && unresolved.empty())
                    shared.activeClient = &client;
            }
            if (aborted) {
                request->Complete(HttpResult::ConnectionError, 0, "",
                                  "Request aborted: the client shut down");
            } else if (!unresolved.empty()) {
                request->Complete(HttpResult::ConnectionError, 0, "", "Could not resolve host " + unresolved);
            } else {
                httplib::Result reply = client.Post(path, headers, request->body(), contentType);
                {
                    std::lock_guard lock(shared.mutex);
                    shared.activeClient = nullptr;
                }
                if (!reply) {
                    std::string error = httplib::to_string(reply.error());
                    if (scheme == "https") {
                        const long verify = client.get_openssl_verify_result();
                        if (verify != 0)
                            error +=
                                std::string(" (certificate: ") + X509_verify_cert_error_string(verify) + ")";
                    }
                    request->Complete(HttpResult::ConnectionError, 0, "", error);
                } else if (reply->status >= 400) {
                    request->Complete(HttpResult::ProtocolError, reply->status, reply->body,
                                      "HTTP/1.1 " + std::to_string(reply->status));
                } else {
                    request->Complete(HttpResult::Success, reply->status, reply->body, "");
                }
            }
        }

        {
            std::lock_guard lock(shared.mutex);
            shared.current.reset();
        }
        shared.changed.notify_all();
    }
}

} // namespace engine
