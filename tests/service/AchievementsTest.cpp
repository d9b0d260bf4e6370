/*
 * Checks, on each database backend, how checkpoint unlocks are stored and counted. Accounts are
 * created first, since an unlock is recorded against a player id. Unlock returns the time on
 * record, Of lists one player's unlocks, and Holders counts players per checkpoint.
 */
#include "ServiceDatabase.h"
#include "service/Refusal.h"

namespace {

constexpr int64_t kNow = 1'766'700'000'000;

class AchievementsTest : public ServiceDatabase {};

TEST_P(AchievementsTest, UnlockingAgainKeepsTheFirstTimeAndCountsTheHolderOnce) {
    const int64_t alice = games->players.Create("alice", kNow).player.id;
    const int64_t bob = games->players.Create("bob", kNow).player.id;
    EXPECT_EQ(games->achievements.Unlock(alice, 3, kNow), kNow);
    // The later time is ignored: the call answers with the first unlock's time, not the one passed
    // in.
    EXPECT_EQ(games->achievements.Unlock(alice, 3, kNow + 5000), kNow);
    EXPECT_EQ(games->achievements.Unlock(alice, 26, kNow + 7000), kNow + 7000);
    EXPECT_EQ(games->achievements.Unlock(bob, 3, kNow + 9000), kNow + 9000);

    const auto unlocked = games->achievements.Of(alice);
    ASSERT_EQ(unlocked.size(), 2u);
    EXPECT_EQ(unlocked[0].checkpoint, 3);
    EXPECT_EQ(unlocked[0].unlockedAt, kNow);
    EXPECT_EQ(unlocked[1].checkpoint, 26);
    const auto holders = games->achievements.Holders();
    ASSERT_EQ(holders.size(), 26u);
    // Holders has one slot per checkpoint, at index checkpoint - 1, so checkpoint 3 is holders[2].
    // Alice's repeat adds nothing, which leaves 2.
    EXPECT_EQ(holders[2], 2);
    EXPECT_EQ(holders[25], 1);
    EXPECT_EQ(holders[0], 0);
}

TEST_P(AchievementsTest, OnlyCheckpointsOneToTwentySixHaveOne) {
    const int64_t alice = games->players.Create("alice", kNow).player.id;
    for (int checkpoint : {0, 27, -1}) {
        EXPECT_THROW(games->achievements.Unlock(alice, checkpoint, kNow), service::Refusal) << checkpoint;
    }
    EXPECT_TRUE(games->achievements.Of(alice).empty());
}

SERVICE_BACKENDS(AchievementsTest);

}  // namespace
