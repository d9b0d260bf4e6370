/*
 * Puts an HttpApi on HTTP or HTTPS through cpp-httplib. The constructor sets the limits, routes
 * and handlers, then Bind takes the port and Run serves until Stop. A GET, POST or PUT is copied
 * into an HttpRequest, given to HttpApi::Handle and answered as JSON, while OPTIONS is answered
 * here and never reaches the API. Handlers run on the pool's threads and hold `this`, so calls to
 * Handle can overlap and the HttpApi must outlive the server.
 */
#include "service/net/HttpServer.h"

#include <httplib.h>

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>

namespace service {
namespace {

// The initialiser goes by position, so it must follow the order of HttpRequest's fields. Without
// an Authorization header that field is an empty string.
HttpRequest RequestOf(const httplib::Request& req) {
    HttpRequest request{req.method, req.path,       {}, req.get_header_value("Authorization"),
                        req.body,   req.remote_addr};
    // A parameter given twice counts once, as first given.
    for (const auto& [name, value] : req.params) request.query.emplace(name, value);
    return request;
}

}  // namespace

bool IsLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host.starts_with("127.");
}

HttpServer::HttpServer(HttpApi& api, const HttpServerSettings& settings) : api_(api), settings_(settings) {
    // SSLServer derives from Server, so all the settings below apply to either kind.
    if (!settings_.tlsCert.empty() && !settings_.tlsKey.empty()) {
        server_ = std::make_unique<httplib::SSLServer>(settings_.tlsCert.c_str(), settings_.tlsKey.c_str());
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    httplib::Server& server = *server_;
    const int threads = settings_.threads;
    // The library takes ownership of the queue this factory returns, hence the plain `new`.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    server.set_payload_max_length(api_.limits().maxBodyBytes);
    server.set_read_timeout(settings_.readTimeoutSeconds, 0);
    server.set_write_timeout(settings_.readTimeoutSeconds, 0);
    server.set_keep_alive_timeout(settings_.readTimeoutSeconds);
    server.set_keep_alive_max_count(1000);

    const auto cors = [this](const httplib::Request& req, httplib::Response& res) {
        const std::string origin = req.get_header_value("Origin");
        const auto& allowed = settings_.corsOrigins;
        // An unlisted origin gets no CORS header, so a browser keeps the reply from the page,
        // though the request itself has still been handled.
        if (origin.empty() || std::find(allowed.begin(), allowed.end(), origin) == allowed.end()) return;
        res.set_header("Access-Control-Allow-Origin", origin);
        res.set_header("Vary", "Origin");
    };
    const auto handle = [this, cors](const httplib::Request& req, httplib::Response& res) {
        const HttpResponse response = api_.Handle(RequestOf(req));
        res.status = response.status;
        for (const auto& [name, value] : response.headers) res.set_header(name, value);
        cors(req, res);
        res.set_content(response.body, "application/json");
    };
    server.Get(".*", handle);
    server.Post(".*", handle);
    server.Put(".*", handle);
    server.Options(".*", [cors](const httplib::Request& req, httplib::Response& res) {
        cors(req, res);
        res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT");
        res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
        res.status = 204;
    });
    // What the library answers itself (a body past the limit, a malformed request) is JSON too.
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // This handler also sees error replies that the API wrote; they already have a body and
        // must pass unchanged.
        if (!res.body.empty()) return;
        const char* what =
            res.status == 413 ? "the body is larger than the limit" : "the request is not valid";
        res.set_content(nlohmann::json{{"error", what}}.dump(), "application/json");
    });
    if (settings_.logRequests) {
        server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            std::cout << req.method << ' ' << req.path << ' ' << res.status << '\n' << std::flush;
        });
    }
}

// Defined here because the header only declares httplib::Server, and unique_ptr needs the whole
// type to delete it.
HttpServer::~HttpServer() = default;

std::optional<int> HttpServer::Bind(const std::string& host, int port) {
    if (port == 0) {
        const int chosen = server_->bind_to_any_port(host);
        if (chosen <= 0) return std::nullopt;
        return chosen;
    }
    if (!server_->bind_to_port(host, port)) return std::nullopt;
    return port;
}

// Needs a Bind that succeeded first, since it listens on the socket bound there.
bool HttpServer::Run() { return server_->listen_after_bind(); }

void HttpServer::Stop() { server_->stop(); }

}  // namespace service
