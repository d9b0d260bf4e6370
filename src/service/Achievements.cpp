/*
 * Records which checkpoints a player has unlocked and keeps a running number of holders for each.
 * Unlock writes both tables in one transaction, so Holders can read the small count table instead
 * of counting all unlocks.
 */
#include "service/Achievements.h"

#include "service/Boards.h"
#include "service/Refusal.h"

namespace service {

// The first unlock wins: calls at 1000 and then 2000 both return 1000, and the count rises once.
int64_t Achievements::Unlock(int64_t player, int checkpoint, int64_t unixMs) {
    if (checkpoint < 1 || checkpoint > kCheckpoints) throw Refusal("no such achievement");
    int64_t since = unixMs;
    sql_.Transaction([&] {
        // RETURNING yields a row just when the insert took place; an empty result means the player
        // had it already.
        const SqlRows made = sql_.Run(
            "INSERT INTO service_unlocks (player_id, achievement, unlocked_at) VALUES (?1, ?2, ?3) "
            "ON CONFLICT (player_id, achievement) DO NOTHING RETURNING unlocked_at",
            {player, int64_t{checkpoint}, unixMs});
        if (made.empty()) {
            since =
                sql_.Run("SELECT unlocked_at FROM service_unlocks WHERE player_id = ?1 AND achievement = ?2",
                         {player, int64_t{checkpoint}})
                    .at(0)
                    .Int(0);
            return;
        }
        sql_.Run(
            "INSERT INTO service_unlock_counts (achievement, n) VALUES (?1, 1) "
            "ON CONFLICT (achievement) DO UPDATE SET n = service_unlock_counts.n + 1",
            {int64_t{checkpoint}});
    });
    return since;
}

std::vector<Unlocked> Achievements::Of(int64_t player) {
    std::vector<Unlocked> unlocked;
    for (const SqlRow& row : sql_.Run(
             "SELECT achievement, unlocked_at FROM service_unlocks WHERE player_id = ?1 ORDER BY achievement",
             {player})) {
        unlocked.push_back({static_cast<int>(row.Int(0)), row.Int(1)});
    }
    return unlocked;
}

std::vector<int64_t> Achievements::Holders() {
    // Checkpoint 1 sits at index 0, and one without a count row stays 0.
    std::vector<int64_t> holders(kCheckpoints, 0);
    for (const SqlRow& row : sql_.Run("SELECT achievement, n FROM service_unlock_counts")) {
        const int64_t checkpoint = row.Int(0);
        // Keeps a stored number outside the range from writing past the vector.
        if (checkpoint >= 1 && checkpoint <= kCheckpoints)
            holders[static_cast<size_t>(checkpoint - 1)] = row.Int(1);
    }
    return holders;
}

}  // namespace service
