/*
 * Runs HttpClient against real sockets on the loopback interface and checks how requests end: with
 * a reply, with an error category, or cut short when the client is flushed or destroyed. Post
 * hands back a shared request at once and the work goes on elsewhere, so the tests wait with
 * WaitDone or Flush before they read a result. Helpers play the awkward peers: a handler held at a
 * gate, a connect that hangs, a name lookup that blocks, a TLS server with a self-signed
 * certificate. Handlers run on server threads and write to locals of the test, which are read once
 * the exchange has ended.
 */
#include "engine/services/HttpClient.h"
#include "engine/services/AppServices.h"
#include "engine/services/HttpModule.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace engine;
using namespace std::chrono_literals;

// A server on 127.0.0.1 with a port the system picks, run on its own thread for one test.
class LocalServer {
public:
    // Taking the server by pointer lets the TLS test pass an SSLServer through the same start and
    // stop path.
    explicit LocalServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : server_(std::move(server)) {}
    // Destroying a std::thread that is still joinable ends the process, so the join has to happen
    // even when a failed ASSERT leaves the test early.
    ~LocalServer() { Stop(); }
    httplib::Server& http() { return *server_; }
    // The port is bound before the thread starts, so Url can use it without any hand-over between
    // threads. The loop then keeps a test from calling Stop before listening has begun.
    void Start() {
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running())
            std::this_thread::sleep_for(1ms);
    }
    // May be called twice: after the join the thread is no longer joinable, so the destructor does
    // nothing when a test has already stopped the server.
    void Stop() {
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }
    std::string Url(const std::string& scheme, const std::string& path) const {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

// A gate a handler waits on until the test opens it.
struct Gate {
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    bool entered = false;
    // Called by the handler on a server thread. The entry is noted under the mutex before
    // blocking, so WaitEntered also returns when it is called after the handler arrived.
    void Wait() {
        std::unique_lock lock(mutex);
        entered = true;
        cv.notify_all();
        cv.wait(lock, [this] { return open; });
    }
    void WaitEntered() {
        std::unique_lock lock(mutex);
        cv.wait(lock, [this] { return entered; });
    }
    // The gate stays open, so later handlers pass straight through. A test has to open it before
    // its server stops, because a handler still waiting would keep the server's thread from
    // ending.
    void Open() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        cv.notify_all();
    }
};

// Liveness bound for requests that must end (not a speed check).
bool WaitDone(const HttpRequest& request) {
    // 2000 rounds of 5 ms give a request at least ten seconds; one that ends sooner is noticed
    // within about one round.
    for (int i = 0; i < 2000 && !request.isDone(); ++i)
        std::this_thread::sleep_for(5ms);
    return request.isDone();
}

const std::map<std::string, std::string> kJson = {{"Content-Type", "application/json"}};

// Content-Type and a custom header are both read back on the server because the transport treats
// them differently: it takes the first out of the header list and passes it to the post as a
// separate argument.
TEST(HttpClientTest, PostsTheBodyWithItsHeadersAndHandsBackTheReply) {
    LocalServer server;
    std::string body, contentType, extra;
    server.http().Post("/v6/analytics/session", [&](const httplib::Request& req, httplib::Response& res) {
        body = req.body;
        contentType = req.get_header_value("Content-Type");
        extra = req.get_header_value("X-Game");
        res.set_content("stored", "text/plain");
    });
    server.Start();
    HttpClient client;
    auto request = client.Post(server.Url("http", "/v6/analytics/session"), R"({"a":1})",
                               {{"Content-Type", "application/json"}, {"X-Game", "riot"}});
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->result(), HttpResult::Success);
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->text(), "stored");
    EXPECT_EQ(body, R"({"a":1})");
    EXPECT_EQ(contentType, "application/json");
    EXPECT_EQ(extra, "riot");
}

TEST(HttpClientTest, FailuresEndTheRequestWithTheirCategory) {
    LocalServer server;
    server.http().Post("/fail", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("boom", "text/plain");
    });
    server.Start();
    // Binding a port and releasing it gives an address that refuses connections, without
    // hard-coding a number that something else on the machine might use.
    LocalServer down;
    down.Start();
    const std::string downUrl = down.Url("http", "/x");
    down.Stop(); // nothing listens on that port any more

    struct Case {
        std::string url;
        HttpResult result;
        int status;
    };
    // Only the first row gets a reply, so only it carries a status: an answer of 500 is a
    // ProtocolError, while a request that ends without an answer is a ConnectionError with status
    // 0. The last three rows try a scheme other than HTTP, a path whose line break would add a
    // header line if it were sent as it stands, and a user name in front of the host.
    const Case cases[] = {
        {server.Url("http", "/fail"), HttpResult::ProtocolError, 500},
        {downUrl, HttpResult::ConnectionError, 0},
        {"ftp://127.0.0.1/file", HttpResult::ConnectionError, 0},
        {"http://127.0.0.1/a b\r\nX-Injected: 1", HttpResult::ConnectionError, 0},
        {"http://user@127.0.0.1/", HttpResult::ConnectionError, 0},
    };
    HttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = client.Post(c.url, "{}", kJson);
        ASSERT_TRUE(WaitDone(*request));
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(request->status(), c.status);
        EXPECT_FALSE(request->error().empty());
    }
}

TEST(HttpClientTest, ASlowServerNeverBlocksTheCallerAndFlushIsBounded) {
    LocalServer server;
    Gate gate;
    server.http().Post("/slow", [&](const httplib::Request&, httplib::Response& res) {
        gate.Wait();
        res.set_content("late", "text/plain");
    });
    server.Start();
    HttpClient client;
    auto request = client.Post(server.Url("http", "/slow"), "{}", kJson);
    // From here the request is known to be inside the handler and cannot succeed until the gate
    // opens, so the checks that follow do not depend on timing.
    gate.WaitEntered();
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(client.inFlight(), 1u);
    // A flush that runs out leaves the request alone, which is why the same request can still
    // succeed once the gate opens.
    EXPECT_FALSE(client.Flush(50ms)) << "the flush gives up while the server is stuck";
    gate.Open();
    EXPECT_TRUE(client.Flush(10s));
    EXPECT_EQ(request->result(), HttpResult::Success);
    EXPECT_EQ(request->text(), "late");
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST(HttpClientTest, FireAndForgetRequestsFinishAndShutdownAbortsAStuckOne) {
    LocalServer server;
    Gate gate;
    std::atomic<int> received{0};
    server.http().Post("/count", [&](const httplib::Request&, httplib::Response&) { ++received; });
    server.http().Post("/stuck", [&](const httplib::Request&, httplib::Response&) { gate.Wait(); });
    server.Start();
    std::shared_ptr<HttpRequest> stuck;
    {
        HttpClient client;
        // With no handle left, the client itself has to keep the request going; the count read
        // after the flush shows that it arrived.
        client.Post(server.Url("http", "/count"), "{}", kJson); // handle dropped at once
        EXPECT_TRUE(client.Flush(10s));
        EXPECT_EQ(received, 1);
        stuck = client.Post(server.Url("http", "/stuck"), "{}", kJson);
        gate.WaitEntered();
        // Posted while the one before it is held at the gate, so the destructor meets a request in
        // progress and another whose handle is already gone.
        auto queued = client.Post(server.Url("http", "/count"), "{}", kJson);
        // Leaving the scope destroys the client while the server holds the request.
        queued.reset();
    }
    // There is no WaitDone here on purpose: the destructor must have ended the request before it
    // returned. The gate is still closed, so no reply can have come.
    ASSERT_TRUE(stuck->isDone());
    EXPECT_EQ(stuck->result(), HttpResult::ConnectionError);
    gate.Open();
}

// A listener whose accept queue is full: a further connection hangs in connect, where nothing can
// interrupt it, just as a slow name lookup does.
class BlackHole {
public:
    // The zeroed port in addr makes the system pick one, and getsockname writes it back into the
    // same addr, which the fillers then connect to. With a backlog of 0 the four attempts are more
    // than the queue holds.
    BlackHole() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t length = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &length);
        port_ = ntohs(addr.sin_port);
        ::listen(listener_, 0);
        // Non-blocking sockets let connect return at once even when the queue is full; blocking
        // ones would hang this constructor in the way that is meant for the client.
        for (int i = 0; i < 4; ++i) { // fills the queue; never accepted
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            fillers_.push_back(fd);
        }
        // Gives the fillers' handshakes time to land in the queue before the client tries to
        // connect.
        std::this_thread::sleep_for(100ms);
    }
    ~BlackHole() {
        for (int fd : fillers_)
            ::close(fd);
        ::close(listener_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

TEST(HttpClientTest, AQuitNeverWaitsPastTheFlushLimitForARequestThatCannotBeStopped) {
    BlackHole hole;
    std::shared_ptr<HttpRequest> request;
    const auto start = std::chrono::steady_clock::now();
    {
        HttpClient::Options options;
        // Far above the 3 s bound checked below, so a quick end cannot come from the connection
        // attempt timing out by itself.
        options.connectTimeout = 20s;
        HttpClient client(options);
        request = client.Post(hole.Url(), "{}", kJson);
        // Gives the request time to reach the connect call, where it hangs.
        std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(client.Flush(300ms)) << "the request is stuck connecting";
    }
    // The span covers the sleep, the flush and the client's destruction at the end of the block.
    // The first two take about 350 ms, so a destructor that waited for the 20 s connect would
    // break the bound.
    const auto quit = std::chrono::steady_clock::now() - start;
    EXPECT_LT(quit, 3s) << "the quit waited for the stuck request";
}

// A name lookup that hangs until the test lets it go, as a slow DNS server makes it. Past a long
// safety limit it gives up by itself, so a quit that waits for it ends the test instead of hanging.
class SlowLookup {
public:
    // Blocks the thread that looks the name up while the test thread uses the other methods. The
    // host is stored before entered_ is announced, under one lock, so WaitEntered cannot hand back
    // a name that is not set yet. returned_ turns true once the wait is over, whether Release or
    // the 20 s limit ended it.
    std::string Resolve(const std::string& host) {
        std::unique_lock lock(mutex_);
        host_ = host;
        entered_ = true;
        cv_.notify_all();
        cv_.wait_for(lock, 20s, [this] { return released_; });
        returned_ = true;
        return "127.0.0.1";
    }
    // The host asked for, once the lookup has begun.
    std::string WaitEntered() {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return entered_; });
        return host_;
    }
    bool Returned() {
        std::lock_guard lock(mutex_);
        return returned_;
    }
    // The flag stays set, so a lookup that begins after the release does not block.
    void Release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        cv_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::string host_;
    bool entered_ = false, released_ = false, returned_ = false;
};

// The quit lets go of a request whose host is still being looked up, in every way a quit can come;
// the stop limit of an hour in two rows means only the flush's limit can end their wait.
TEST(HttpClientTest, AQuitNeverWaitsForANameLookupThatHangs) {
    using Quit = std::function<void(std::unique_ptr<HttpClient>)>;
    struct Case {
        const char* what;
        std::chrono::milliseconds stopTimeout;
        Quit quit;
    };
    // In the first and third rows the flush runs out after 50 ms, and the destructor must not add
    // its own hour to that. In the second row nothing flushes, so the stop limit of 50 ms is what
    // bounds the destructor.
    const Case cases[] = {
        {"a flush that ran out leaves nothing more to wait", 1h,
         [](std::unique_ptr<HttpClient> client) { EXPECT_FALSE(client->Flush(50ms)); }},
        {"without a flush the stop limit holds", 50ms, [](std::unique_ptr<HttpClient>) {}},
        {"the services' quit waits once, for the flush limit", 1h,
         [](std::unique_ptr<HttpClient> client) {
             AppServices services;
             services.quitFlushTimeout = 50ms;
             // The services own the client from here on, so their Shutdown has to do the flushing,
             // limited by quitFlushTimeout.
             services.SetHttp(std::move(client));
             services.Shutdown();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Shared with the callback below because the lookup outlasts the client: the thread still
        // inside Resolve needs the mutex and the condition variable until it returns.
        auto lookup = std::make_shared<SlowLookup>();
        HttpClient::Options options;
        options.stopTimeout = c.stopTimeout;
        options.resolveHost = [lookup](const std::string& host) { return lookup->Resolve(host); };
        auto client = std::make_unique<HttpClient>(options);
        auto request = client->Post("http://backend.test/v6/analytics/session", "{}", kJson);
        EXPECT_EQ(lookup->WaitEntered(), "backend.test");
        // The client moves into the lambda's parameter and dies with the call, so the quit,
        // destructor included, is over when this line is.
        c.quit(std::move(client));
        EXPECT_FALSE(lookup->Returned()) << "the quit waited for the lookup";
        // The client is gone but its request is still open; it ends when the lookup comes back.
        // The address the lookup then returns must not be used, hence the "aborted" error expected
        // below.
        EXPECT_FALSE(request->isDone());
        lookup->Release();
        ASSERT_TRUE(WaitDone(*request));
        EXPECT_EQ(request->result(), HttpResult::ConnectionError);
        EXPECT_NE(request->error().find("aborted"), std::string::npos)
            << "nothing is sent once the quit let go: " << request->error();
    }
}

// A lookup given to the client decides where a named host's request goes; no address is a
// connection error naming the host.
TEST(HttpClientTest, ANameLookupGivenToTheClientDecidesWhereTheRequestGoes) {
    LocalServer server;
    std::string hostHeader;
    server.http().Post("/v6/ping", [&](const httplib::Request& req, httplib::Response& res) {
        hostHeader = req.get_header_value("Host");
        res.set_content("pong", "text/plain");
    });
    server.Start();
    struct Case {
        std::string address;
        HttpResult result;
        std::string text;
    };
    const Case cases[] = {
        {"127.0.0.1", HttpResult::Success, "pong"},
        {"", HttpResult::ConnectionError, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        HttpClient::Options options;
        std::vector<std::string> asked;
        // Capturing by reference is enough here, unlike in the test of the hanging lookup: this
        // one returns at once, and the request has ended before the captured locals go.
        options.resolveHost = [&](const std::string& host) {
            asked.push_back(host);
            return c.address;
        };
        HttpClient client(options);
        // The .test domain is reserved for testing and has no public DNS entries, so only the
        // given lookup can lead the request to the local server. The lookup supplies just the
        // address; the port comes from the URL.
        const std::string url = "http://backend.test:" + std::to_string(server.port()) + "/v6/ping";
        auto request = client.Post(url, "{}", kJson);
        ASSERT_TRUE(WaitDone(*request));
        // Exactly one entry: the lookup is asked once per request, with the bare host name and
        // without the port.
        EXPECT_EQ(asked, std::vector<std::string>{"backend.test"});
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(request->text(), c.text);
        if (c.result == HttpResult::Success)
            EXPECT_EQ(hostHeader, "backend.test:" + std::to_string(server.port()));
        else
            EXPECT_EQ(request->error(), "Could not resolve host backend.test");
    }
}

// A self-signed certificate for 127.0.0.1, written as PEM files.
struct SelfSignedCertificate {
    std::string certPath, keyPath;
    SelfSignedCertificate() {
        const auto dir = std::filesystem::temp_directory_path();
        // The process id keeps test processes that run side by side from overwriting each other's
        // files.
        const std::string stem = "kx_http_test_" + std::to_string(::getpid());
        certPath = (dir / (stem + ".crt")).string();
        keyPath = (dir / (stem + ".key")).string();
        EVP_PKEY* key = EVP_RSA_gen(2048);
        X509* cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // The validity runs from a minute ago to an hour ahead; starting in the past keeps the
        // certificate from being refused as not yet valid.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Using the subject as issuer, together with signing by its own key below, makes the
        // certificate self-signed, so one file can serve both as the server's certificate and as
        // the authority a client is given.
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        // The IP entry matches the tests' URLs, which address the server by number, and CA:TRUE
        // lets the certificate act as an authority.
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            // The certificate stores a copy, so the extension is freed right after; -1 appends it
            // behind those already there.
            X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
        // Signing has to come after the names, dates, key and extensions, because the signature
        // covers them all.
        X509_sign(cert, key, EVP_sha256());
        FILE* c = std::fopen(certPath.c_str(), "w");
        PEM_write_X509(c, cert);
        std::fclose(c);
        FILE* k = std::fopen(keyPath.c_str(), "w");
        // Written without a cipher or passphrase, so the server can load the key from its path
        // without asking for one.
        PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(k);
        // The certificate holds its own reference to the key, so each of the two is released once;
        // the files are all that remains.
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    ~SelfSignedCertificate() {
        std::filesystem::remove(certPath);
        std::filesystem::remove(keyPath);
    }
};

TEST(HttpClientTest, HttpsChecksTheServerCertificate) {
    // Declared first and so destroyed last: the PEM files stay in place until the server and both
    // clients are gone.
    SelfSignedCertificate certificate;
    LocalServer server(
        std::make_unique<httplib::SSLServer>(certificate.certPath.c_str(), certificate.keyPath.c_str()));
    server.http().Post("/tls", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secure", "text/plain");
    });
    server.Start();

    HttpClient untrusting; // the system's authorities do not know this certificate
    auto refused = untrusting.Post(server.Url("https", "/tls"), "{}", kJson);
    ASSERT_TRUE(WaitDone(*refused));
    EXPECT_EQ(refused->result(), HttpResult::ConnectionError);
    // The text has to point to the TLS check, since a plain refused connection would give the same
    // result category.
    EXPECT_NE(refused->error().find("SSL"), std::string::npos) << refused->error();

    HttpClient::Options options;
    // A self-signed certificate is its own authority, so its file serves as the bundle. The
    // transport still verifies the peer; only the authorities it accepts change.
    options.caBundlePath = certificate.certPath;
    HttpClient trusting(options);
    auto accepted = trusting.Post(server.Url("https", "/tls"), "{}", kJson);
    ASSERT_TRUE(WaitDone(*accepted));
    EXPECT_EQ(accepted->result(), HttpResult::Success) << accepted->error();
    EXPECT_EQ(accepted->text(), "secure");
}

// Whether a file at `path` is mapped into this process (loaded as a library).
bool Mapped(const std::string& path) {
    // Linux lists the mappings of the process here, with the file's path on the line of each
    // mapped file, so searching for the path is enough. A list that cannot be opened counts as not
    // mapped.
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return false;
    char line[4096];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, maps))
        found = std::string(line).find(path) != std::string::npos;
    std::fclose(maps);
    return found;
}

// A file of this test's own beside the others in the temporary folder, removed at the end.
struct TempFile {
    std::string path;
    // Only builds the path; creating the file is left to the test.
    explicit TempFile(const std::string& name)
        : path((std::filesystem::temp_directory_path() /
                ("kx_http_test_" + std::to_string(::getpid()) + "_" + name))
                   .string()) {}
    // Removing a file that does not exist is no error, so a test may end before it has created
    // one.
    ~TempFile() { std::filesystem::remove(path); }
};

// The HTTP module is loaded by the first request, not by the client: a copy of its own lets the test
// see that load, whatever other tests in this process did with the shared one.
TEST(HttpClientTest, TheHttpModuleIsLoadedByTheFirstRequestNotByTheClient) {
    ASSERT_TRUE(std::filesystem::exists(HttpModule::DefaultPath())) << HttpModule::DefaultPath();
    TempFile copy("module_copy.so");
    std::filesystem::copy_file(HttpModule::DefaultPath(), copy.path);
    LocalServer server;
    server.http().Post("/v6/ping", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("pong", "text/plain");
    });
    server.Start();

    HttpClient::Options options;
    options.transportModule = copy.path;
    HttpClient client(options);
    std::this_thread::sleep_for(50ms); // the worker is up and waiting
    EXPECT_FALSE(Mapped(copy.path)) << "a client that sent nothing loaded the module";

    auto request = client.Post(server.Url("http", "/v6/ping"), "{}", kJson);
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->result(), HttpResult::Success) << request->error();
    EXPECT_EQ(request->text(), "pong");
    EXPECT_TRUE(Mapped(copy.path));
}

// A module that cannot be loaded fails every request, naming the module and why, and sends nothing.
TEST(HttpClientTest, AModuleThatCannotBeLoadedFailsEachRequestNamingIt) {
    LocalServer server;
    std::atomic<int> received{0};
    server.http().Post("/v6/ping", [&](const httplib::Request&, httplib::Response&) { ++received; });
    server.Start();
    TempFile notAModule("not_a_module.so");
    {
        FILE* f = std::fopen(notAModule.path.c_str(), "w");
        std::fputs("not a shared object\n", f);
        std::fclose(f);
    }
    struct Case {
        std::string path;
        std::string why; // part of the loader's own reason
    };
    // The two rows make the loader fail for different reasons: one path leads nowhere, the other
    // to a file that exists but is not a library.
    const Case cases[] = {
        {"/nonexistent/kx_http_test/" + std::string(HttpModule::FileName()), "No such file"},
        {notAModule.path, notAModule.path + ":"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpClient::Options options;
        options.transportModule = c.path;
        HttpClient client(options);
        // The second attempt shows that the failure is not limited to the request that first
        // needed the module: a later one on the same client gets the same error.
        for (int attempt = 0; attempt < 2; ++attempt) {
            auto request = client.Post(server.Url("http", "/v6/ping"), "{}", kJson);
            ASSERT_TRUE(WaitDone(*request));
            EXPECT_EQ(request->result(), HttpResult::ConnectionError);
            EXPECT_EQ(request->status(), 0);
            const std::string error = request->error();
            // A search from the end that starts at position 0 can match only at the beginning, so
            // this checks the prefix; the loader's reason follows it.
            EXPECT_EQ(error.rfind("cannot load the HTTP module " + c.path + ": ", 0), 0u) << error;
            EXPECT_NE(error.find(c.why), std::string::npos) << error;
        }
        // Failed requests must not stay counted as in flight, or this flush would use up its
        // second and return false.
        EXPECT_TRUE(client.Flush(1s));
    }
    // The server was running throughout, so a count of 0 means that nothing was sent.
    EXPECT_EQ(received, 0);
}

} // namespace
