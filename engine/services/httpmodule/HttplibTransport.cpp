// The HTTP module: the client's transport on cpp-httplib and OpenSSL, loaded by the client's worker
// on its first request so that nothing else in the process links either library.
#include "engine/services/HttpTransport.h"

#include <httplib.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

class HttplibExchange final : public HttpExchange {
public:
    explicit HttplibExchange(const HttpTransportRequest& request)
        : https_(request.scheme == "https"), client_(request.origin) {
        client_.set_connection_timeout(request.connectTimeout);
        client_.set_read_timeout(request.readTimeout);
        client_.set_write_timeout(request.writeTimeout);
        if (https_) {
            // An unchecked peer is refused: peer and host name against the given authorities.
            client_.enable_server_certificate_verification(true);
            if (!request.caBundlePath.empty())
                client_.set_ca_cert_path(request.caBundlePath);
        }
        if (!request.hostAddress.empty())
            client_.set_hostname_addr_map({{request.host, request.hostAddress}});
        path_ = request.path;
        body_ = request.body;
        for (const auto& [name, value] : request.headers) {
            std::string lower = name;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            if (lower == "content-type")
                contentType_ = value;
            else
                headers_.emplace(name, value);
        }
    }

    HttpTransportReply Send() override {
        HttpTransportReply out;
        httplib::Result reply = client_.Post(path_, headers_, body_, contentType_);
        if (!reply) {
            out.error = httplib::to_string(reply.error());
            if (https_) {
                const long verify = client_.get_openssl_verify_result();
                if (verify != 0)
                    out.error += std::string(" (certificate: ") + X509_verify_cert_error_string(verify) + ")";
            }
            return out;
        }
        out.replied = true;
        out.status = reply->status;
        out.body = std::move(reply->body);
        return out;
    }

    void Stop() override { client_.stop(); }

private:
    bool https_;
    httplib::Client client_;
    std::string path_;
    std::string body_;
    std::string contentType_ = "text/plain";
    httplib::Headers headers_;
};

class HttplibTransport final : public HttpTransport {
public:
    std::unique_ptr<HttpExchange> Open(const HttpTransportRequest& request) override {
        return std::make_unique<HttplibExchange>(request);
    }
};

} // namespace

} // namespace engine

extern "C" __attribute__((visibility("default"))) int kx_http_transport_version() {
    return engine::kHttpTransportVersion;
}

extern "C" __attribute__((visibility("default"))) engine::HttpTransport* kx_http_transport() {
    // The module is never unloaded, so neither is its one transport.
    static engine::HttplibTransport transport;
    return &transport;
}
