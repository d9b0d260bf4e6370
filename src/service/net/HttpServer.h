#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "service/http/HttpApi.h"

namespace httplib {
class Server;
}

namespace service {

struct HttpServerSettings {
    // Origins whose pages may call the API (CORS), e.g. https://example.org.
    std::vector<std::string> corsOrigins;
    // Both set: HTTPS with this certificate chain and key (PEM files).
    std::string tlsCert;
    std::string tlsKey;
    // A request whose headers or body stall longer than this between two reads is dropped.
    int readTimeoutSeconds = 5;
    int threads = 8;
    // One line per request on stdout: method, path and status, never a header or a body.
    bool logRequests = true;
};

// The API on HTTP/1.1 (cpp-httplib): a thread pool, the body limit (413) and the read timeouts.
class HttpServer {
  public:
    HttpServer(HttpApi& api, const HttpServerSettings& settings);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds `host`; port 0 lets the system choose. Returns the port, or none when it cannot bind.
    std::optional<int> Bind(const std::string& host, int port);
    // Serves until Stop; false when serving fails.
    bool Run();
    // From any thread.
    void Stop();

  private:
    HttpApi& api_;
    HttpServerSettings settings_;
    std::unique_ptr<httplib::Server> server_;
};

// True for addresses that only this machine reaches.
bool IsLoopback(const std::string& host);

}  // namespace service
