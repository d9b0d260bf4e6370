#include "online/ServicesConnection.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "online/GooglePlayGameServiceID.h"
#include "platform/services/GameServices.h"
#include "service/Boards.h"
#include "service/DisplayName.h"
#include "service/client/EmbeddedBackend.h"
#ifdef FLICKBALL_SERVICE_NETWORK
#include "service/net/RemoteBackend.h"
#endif

namespace {

// A new account is named after the one logged in to this computer.
std::string LoginName() {
#ifndef __EMSCRIPTEN__
    // The browser build's C library names every user "web_user"; under node, USER holds the login name.
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name) return entry->pw_name;
#endif
    if (const char* user = std::getenv("USER"); user && *user) return user;
    return "";
}

}  // namespace

service::Catalogue GameCatalogue() {
    service::Catalogue catalogue;
    for (int n = 1; n <= service::kCheckpoints; ++n) {
        const auto at = static_cast<size_t>(n);
        catalogue.AddAchievement(std::string(GooglePlayGameServiceID::AchievementID_CheckPoint[at]), n);
        catalogue.AddBoard(std::string(GooglePlayGameServiceID::AchievementID_LeaderboardIDTime[at]), n);
    }
    catalogue.AddBoard(std::string(GooglePlayGameServiceID::AchievementID_LeaderboardIDTotalTime),
                       service::kTotalBoard);
    return catalogue;
}

void ConnectGameServices(engine::World& world, const std::optional<std::string>& serverUrl) {
    std::string name = service::ValidDisplayName(LoginName(), "player");
    auto& services = world.Service<engine::GameServices>();
#ifdef FLICKBALL_SERVICE_NETWORK
    if (serverUrl) {
        services.setBackend(
            std::make_unique<service::RemoteBackend>(*serverUrl, GameCatalogue(), std::move(name)));
        return;
    }
#endif
    // The browser build's command line refuses an address.
    (void)serverUrl;
    services.setBackend(std::make_unique<service::EmbeddedBackend>(GameCatalogue(), std::move(name)));
}
