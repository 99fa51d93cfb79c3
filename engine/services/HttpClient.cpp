#include "engine/services/HttpClient.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace engine {

struct HttpClient::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<HttpRequest>> queue;
    std::shared_ptr<HttpRequest> current;
    httplib::Client* activeClient = nullptr;
    bool stopping = false;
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
    worker_ = std::thread([this] { Run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        if (shared_->activeClient)
            shared_->activeClient->stop();
    }
    shared_->changed.notify_all();
    if (worker_.joinable())
        worker_.join();
    for (auto& request : shared_->queue)
        request->Complete(HttpResult::ConnectionError, 0, "", "Request aborted: the client shut down");
    shared_->queue.clear();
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
    return shared_->changed.wait_for(lock, timeout,
                                     [this] { return shared_->queue.empty() && !shared_->current; });
}

size_t HttpClient::inFlight() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->queue.size() + (shared_->current ? 1 : 0);
}

void HttpClient::Run() {
    for (;;) {
        std::shared_ptr<HttpRequest> request;
        {
            std::unique_lock lock(shared_->mutex);
            shared_->changed.wait(lock, [this] { return shared_->stopping || !shared_->queue.empty(); });
            if (shared_->stopping)
                return;
            request = shared_->queue.front();
            shared_->queue.pop_front();
            shared_->current = request;
        }

        std::string scheme, origin, path;
        if (!SplitUrl(request->url(), scheme, origin, path)) {
            request->Complete(HttpResult::ConnectionError, 0, "",
                              "Unsupported or malformed URL: " + request->url());
        } else {
            httplib::Client client(origin);
            SetTimeouts(client, options_.connectTimeout, options_.readTimeout, options_.writeTimeout);
            if (scheme == "https") {
                client.enable_server_certificate_verification(true);
                if (!options_.caBundlePath.empty())
                    client.set_ca_cert_path(options_.caBundlePath);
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
            bool aborted = false;
            {
                std::lock_guard lock(shared_->mutex);
                aborted = shared_->stopping;
                if (!aborted)
                    shared_->activeClient = &client;
            }
            if (aborted) {
                request->Complete(HttpResult::ConnectionError, 0, "",
                                  "Request aborted: the client shut down");
            } else {
                httplib::Result reply = client.Post(path, headers, request->body(), contentType);
                {
                    std::lock_guard lock(shared_->mutex);
                    shared_->activeClient = nullptr;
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
            std::lock_guard lock(shared_->mutex);
            shared_->current.reset();
        }
        shared_->changed.notify_all();
    }
}

} // namespace engine
