/*
 * Turns the client's achievements and best scores into JSON. The scores start as an explicit
 * object, so that having none gives {} and not null.
 */
#include "platform/services/ServicesSnapshot.h"

#include "platform/services/GameServices.h"

namespace engine {

nlohmann::json ServicesSnapshot(World& world) {
    GameServices& services = world.Service<GameServices>();
    nlohmann::json scores = nlohmann::json::object();
    for (const auto& [leaderboard, best] : services.BestScores()) scores[leaderboard] = best;
    return {{"achievements", services.UnlockedAchievements()}, {"scores", scores}};
}

}  // namespace engine
