#pragma once

#include "engine/services/HttpService.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

// Web requests on one worker thread, so the frame never waits on the network. The worker loads
// the HTTP module (HttpModule.h) on its first request; a client that sends nothing loads nothing,
// and when the module cannot be loaded every request fails naming it. https addresses are checked against the
// system's certificate authorities (peer and host name); an unchecked peer is refused. Destruction gives up
// on what is still running, waiting no longer than the time left of the last Flush (a name lookup cannot be
// interrupted).
class HttpClient final : public HttpService {
public:
    // Time limits of one request, and where its lookup and transport come from.
    struct Options {
        std::chrono::milliseconds connectTimeout{5000};
        std::chrono::milliseconds readTimeout{10000};
        std::chrono::milliseconds writeTimeout{5000};
        // Certificate bundle for https ("" : the system default bundle).
        std::string caBundlePath;
        // Longest wait at destruction for a request still running (after a Flush, only what is left
        // of its time limit); past it the worker is left to finish on its own.
        std::chrono::milliseconds stopTimeout{2000};
        // Looks a host name up and gives its numeric address ("" when it has none). Empty: the
        // HTTP library's own lookup. Either way a lookup cannot be interrupted once it runs.
        std::function<std::string(const std::string& host)> resolveHost;
        // Path of the HTTP module ("" : HttpModule::DefaultPath()).
        std::string transportModule;
    };

    HttpClient();
    explicit HttpClient(Options options);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<HttpRequest> Post(const std::string& url, const std::string& body,
                                      const std::map<std::string, std::string>& headers) override;
    bool Flush(std::chrono::milliseconds timeout) override;
    size_t inFlight() const override;

private:
    struct Shared;
    static void Run(Shared& shared, const Options& options);
    static void Send(Shared& shared, const Options& options, HttpRequest& request);

    Options options_;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

} // namespace engine
