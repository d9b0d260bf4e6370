#include "platform/services/ServicesSnapshot.h"

#include "platform/services/GameServices.h"

namespace engine {

nlohmann::json ServicesSnapshot(World& world) {
    ServiceRecords& records = world.Service<GameServices>().records();
    nlohmann::json scores = nlohmann::json::object();
    for (const auto& [leaderboard, best] : records.BestScores()) scores[leaderboard] = best;
    return {{"achievements", records.UnlockedAchievements()}, {"scores", scores}};
}

}  // namespace engine
