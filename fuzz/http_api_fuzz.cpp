// The games service's request handlers: each input is a series of requests, one a paragraph of "METHOD PATH",
// the query's "NAME=VALUE" lines, an "auth " line and the body after a "body" line, with $TOKEN standing for
// a real player's token. Whatever comes in, the answer is JSON with a status the API documents, and the
// service's own invariants hold.
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "platform/store/Database.h"
#include "service/SqliteSql.h"
#include "service/http/HttpApi.h"

namespace {

struct Service {
    engine::Database db = engine::Database::OpenInMemory();
    service::SqliteSql sql{db};
    service::GamesService games{sql};
    int64_t now = 1'766'707'200'000;
    service::HttpApi api{games, {}, [this] { return now++; }, [this] { return now; }};
    std::string token = games.players.Create("fuzz", now).token;
};

std::string Replace(std::string text, const std::string& token) {
    for (size_t at = 0; (at = text.find("$TOKEN", at)) != std::string::npos; at += token.size()) {
        text.replace(at, 6, token);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Service* service = new Service();
    static const std::set<int> kStatuses = {200, 201, 400, 401, 404, 413, 429};
    std::string_view all(reinterpret_cast<const char*>(data), size);
    while (!all.empty()) {
        const size_t end = all.find("\n\n");
        std::string_view paragraph = all.substr(0, end);
        all = end == std::string_view::npos ? std::string_view() : all.substr(end + 2);
        service::HttpRequest request;
        request.address = "fuzz";
        bool inBody = false;
        bool first = true;
        while (!paragraph.empty()) {
            const size_t stop = paragraph.find('\n');
            const std::string line(paragraph.substr(0, stop));
            paragraph = stop == std::string_view::npos ? std::string_view() : paragraph.substr(stop + 1);
            if (inBody) {
                request.body += Replace(line, service->token) + "\n";
            } else if (first) {
                const size_t space = line.find(' ');
                request.method = line.substr(0, space);
                request.path =
                    space == std::string::npos ? "" : Replace(line.substr(space + 1), service->token);
            } else if (line == "body") {
                inBody = true;
            } else if (line.starts_with("auth ")) {
                request.authorization = Replace(line.substr(5), service->token);
            } else if (const size_t eq = line.find('='); eq != std::string::npos) {
                request.query[line.substr(0, eq)] = Replace(line.substr(eq + 1), service->token);
            }
            first = false;
        }
        const service::HttpResponse response = service->api.Handle(request);
        if (!kStatuses.contains(response.status)) std::abort();
        const nlohmann::json body = nlohmann::json::parse(response.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) std::abort();
        if (response.status >= 400 && !body.contains("error")) std::abort();
    }
    // However the boards were posted to, every player's rank agrees with the board's order.
    for (int board = 0; board <= service::kCheckpoints; ++board) {
        const auto page = service->games.leaderboards.Top(board, service::Window::All, service->now, 100, "");
        for (size_t i = 0; i < page.entries.size(); ++i) {
            const auto& entry = page.entries[i];
            if (service->games.leaderboards.RankOf(board, service::Window::All, service->now,
                                                   entry.playerId) != entry.rank) {
                std::abort();
            }
            if (i > 0 && entry.scoreMs < page.entries[i - 1].scoreMs) std::abort();
        }
    }
    return 0;
}
