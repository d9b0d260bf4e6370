/*
 * Two parallel tables of identifiers are built at compile time, and GameCatalogue walks them in
 * step: for each n from 1 to kCheckpoints it registers the achievement and the time leaderboard
 * found at index n under that same n. The total-time identifier stands apart and is registered
 * under kTotalBoard. The members are static, so callers read them without an instance, and the
 * checks after the class stop the build when a table has the wrong length.
 */
#pragma once

#include <array>
#include <string_view>

#include "platform/core/Component.h"

// The game-services identifiers, indexed by checkpoint number (1 to 26; index 0 is never used). The values
// are placeholders: the real ones are issued by the game's own game-services entry.
class GooglePlayGameServiceID : public engine::Component {
    ENGINE_COMPONENT(GooglePlayGameServiceID)
  public:
    // Position alone ties a checkpoint to its identifier, so an entry inserted or dropped in the
    // middle shifts the ones after it. The filler at index 0 lets callers index by checkpoint
    // number without subtracting one: index 7 holds "achievement_checkpoint_07".
    static constexpr auto AchievementID_CheckPoint = std::to_array<std::string_view>({
        "",
        "achievement_checkpoint_01",
        "achievement_checkpoint_02",
        "achievement_checkpoint_03",
        "achievement_checkpoint_04",
        "achievement_checkpoint_05",
        "achievement_checkpoint_06",
        "achievement_checkpoint_07",
        "achievement_checkpoint_08",
        "achievement_checkpoint_09",
        "achievement_checkpoint_10",
        "achievement_checkpoint_11",
        "achievement_checkpoint_12",
        "achievement_checkpoint_13",
        "achievement_checkpoint_14",
        "achievement_checkpoint_15",
        "achievement_checkpoint_16",
        "achievement_checkpoint_17",
        "achievement_checkpoint_18",
        "achievement_checkpoint_19",
        "achievement_checkpoint_20",
        "achievement_checkpoint_21",
        "achievement_checkpoint_22",
        "achievement_checkpoint_23",
        "achievement_checkpoint_24",
        "achievement_checkpoint_25",
        "achievement_checkpoint_26",
    });
    // These are leaderboard identifiers despite the name, in the same order as the achievements
    // above.
    static constexpr auto AchievementID_LeaderboardIDTime = std::to_array<std::string_view>({
        "",
        "leaderboard_checkpoint_01_time",
        "leaderboard_checkpoint_02_time",
        "leaderboard_checkpoint_03_time",
        "leaderboard_checkpoint_04_time",
        "leaderboard_checkpoint_05_time",
        "leaderboard_checkpoint_06_time",
        "leaderboard_checkpoint_07_time",
        "leaderboard_checkpoint_08_time",
        "leaderboard_checkpoint_09_time",
        "leaderboard_checkpoint_10_time",
        "leaderboard_checkpoint_11_time",
        "leaderboard_checkpoint_12_time",
        "leaderboard_checkpoint_13_time",
        "leaderboard_checkpoint_14_time",
        "leaderboard_checkpoint_15_time",
        "leaderboard_checkpoint_16_time",
        "leaderboard_checkpoint_17_time",
        "leaderboard_checkpoint_18_time",
        "leaderboard_checkpoint_19_time",
        "leaderboard_checkpoint_20_time",
        "leaderboard_checkpoint_21_time",
        "leaderboard_checkpoint_22_time",
        "leaderboard_checkpoint_23_time",
        "leaderboard_checkpoint_24_time",
        "leaderboard_checkpoint_25_time",
        "leaderboard_checkpoint_26_time",
    });
    static constexpr std::string_view AchievementID_LeaderboardIDTotalTime = "leaderboard_total_time";
};

// 27 is 26 checkpoints plus the filler at 0. This checks the count only: swapped or repeated
// entries still compile.
static_assert(GooglePlayGameServiceID::AchievementID_CheckPoint.size() == 27,
              "one achievement per checkpoint 1-26");
static_assert(GooglePlayGameServiceID::AchievementID_LeaderboardIDTime.size() == 27,
              "one leaderboard per checkpoint 1-26");
