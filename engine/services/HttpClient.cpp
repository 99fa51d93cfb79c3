#include "engine/services/HttpClient.h"

#include "engine/services/HttpModule.h"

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
    HttpExchange* activeExchange = nullptr;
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

// The host of "scheme://host[:port]" as the HTTP module names it (no brackets round IPv6).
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
        active = shared_->activeExchange != nullptr;
        deadline = shared_->flushDeadline.value_or(std::chrono::steady_clock::now() + options_.stopTimeout);
    }
    shared_->changed.notify_all();
    // Stopping a client blocks while it connects (or looks its host up), so it runs on a thread of
    // its own; the request ends as soon as it can.
    if (active)
        std::thread([shared = shared_] {
            std::lock_guard lock(shared->mutex);
            if (shared->activeExchange)
                shared->activeExchange->Stop();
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

        Send(shared, options, *request);

        {
            std::lock_guard lock(shared.mutex);
            shared.current.reset();
        }
        shared.changed.notify_all();
    }
}

void HttpClient::Send(Shared& shared, const Options& options, HttpRequest& request) {
    HttpTransportRequest out;
    if (!SplitUrl(request.url(), out.scheme, out.origin, out.path)) {
        request.Complete(HttpResult::ConnectionError, 0, "",
                         "Unsupported or malformed URL: " + request.url());
        return;
    }
    // Loaded here, on the worker, so the first request pays for it and nothing else does.
    std::string loadError;
    HttpTransport* transport = HttpModule::Load(options.transportModule, loadError);
    if (!transport) {
        request.Complete(HttpResult::ConnectionError, 0, "", loadError);
        return;
    }
    out.body = request.body();
    out.headers = request.headers();
    out.connectTimeout = options.connectTimeout;
    out.readTimeout = options.readTimeout;
    out.writeTimeout = options.writeTimeout;
    out.caBundlePath = options.caBundlePath;
    // A lookup handed in by the owner runs before the request is marked active: nothing could
    // stop it anyway, and a quit that came meanwhile is seen just below.
    std::string unresolved;
    if (options.resolveHost) {
        out.host = HostOf(out.origin);
        out.hostAddress = options.resolveHost(out.host);
        if (out.hostAddress.empty())
            unresolved = out.host;
    }
    const std::unique_ptr<HttpExchange> exchange = transport->Open(out);
    bool aborted = false;
    {
        std::lock_guard lock(shared.mutex);
        aborted = shared.stopping;
        if (!aborted && unresolved.empty())
            shared.activeExchange = exchange.get();
    }
    if (aborted) {
        request.Complete(HttpResult::ConnectionError, 0, "", "Request aborted: the client shut down");
        return;
    }
    if (!unresolved.empty()) {
        request.Complete(HttpResult::ConnectionError, 0, "", "Could not resolve host " + unresolved);
        return;
    }
    HttpTransportReply reply = exchange->Send();
    {
        std::lock_guard lock(shared.mutex);
        shared.activeExchange = nullptr;
    }
    if (!reply.replied)
        request.Complete(HttpResult::ConnectionError, 0, "", reply.error);
    else if (reply.status >= 400)
        request.Complete(HttpResult::ProtocolError, reply.status, std::move(reply.body),
                         "HTTP/1.1 " + std::to_string(reply.status));
    else
        request.Complete(HttpResult::Success, reply.status, std::move(reply.body), "");
}

} // namespace engine
