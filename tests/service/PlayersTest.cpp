/*
 * Checks accounts on each backend: the token handed out by Create, its use in Authenticate, and
 * the rules for names. A token is the account's id, a dot and a secret. Create and Rename apply
 * the same name rules and throw a Refusal when one is broken, whereas a bad token or an unknown id
 * is reported through the return value.
 */
#include "ServiceDatabase.h"
#include "service/Players.h"
#include "service/Refusal.h"

namespace {

constexpr int64_t kNow = 1'766'700'000'000;

class PlayersTest : public ServiceDatabase {};

TEST_P(PlayersTest, TokenProvesItsAccountAndOnlyItsHashIsStored) {
    const auto alice = games->players.Create("alice", kNow);
    const auto bob = games->players.Create("ボブ", kNow);
    EXPECT_NE(alice.player.id, bob.player.id);
    const auto found = games->players.Authenticate(alice.token);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, alice.player.id);
    EXPECT_EQ(found->name, "alice");
    EXPECT_EQ(games->players.Authenticate(bob.token)->name, "ボブ");

    // What follows the first dot is the secret. Its 43 characters are the length that 32 random
    // bytes take in the token alphabet.
    const std::string secret = alice.token.substr(alice.token.find('.') + 1);
    EXPECT_GE(secret.size(), 43u);
    // Searches each selected column for the secret, so a copy in the clear would be found even
    // inside a longer value.
    for (const auto& row : sql->Run("SELECT id, token_hash, name FROM service_players")) {
        for (const auto& cell : row.cells) EXPECT_EQ(cell->find(secret), std::string::npos);
    }
    EXPECT_EQ(games->players.Count(), 2);
}

TEST_P(PlayersTest, WrongTokensProveNothing) {
    const auto alice = games->players.Create("alice", kNow);
    const auto bob = games->players.Create("bob", kNow);
    const std::string aliceSecret = alice.token.substr(alice.token.find('.') + 1);
    // These cover missing parts, a valid secret under the wrong id, a secret one character short
    // or long, and ids that are unknown or not numbers. Each must yield no player, without
    // throwing.
    const std::string wrong[] = {
        "",
        ".",
        std::to_string(alice.player.id),
        std::to_string(alice.player.id) + ".",
        std::to_string(bob.player.id) + "." + aliceSecret,  // a secret of another account
        std::to_string(alice.player.id) + "." + aliceSecret.substr(1),
        "999." + aliceSecret,
        "x." + aliceSecret,
        alice.token + "x",
    };
    for (const std::string& token : wrong) EXPECT_FALSE(games->players.Authenticate(token)) << token;
}

TEST_P(PlayersTest, NamesAreOneToSixteenCharactersWithoutControls) {
    const auto alice = games->players.Create("alice", kNow);
    // The limit counts characters, not bytes: the second name has exactly 16, and the Japanese one
    // has 9 characters in 27 bytes.
    for (const char* good : {"a", "sixteen chars ok", "十六文字までの名前", "émile 🎱"}) {
        EXPECT_TRUE(games->players.Rename(alice.player.id, good)) << good;
        EXPECT_EQ(games->players.Find(alice.player.id)->name, good);
    }
    // After the empty and the 17-character name come control characters, including one from the
    // two-byte C1 range. The last four are malformed UTF-8: impossible bytes, an overlong form, a
    // surrogate and a sequence cut short.
    const char* bad[] = {"",           "seventeen chars!!", "tab\there", "new\nline",    "del\x7f",
                         "c1\xc2\x85", "\xff\xfe",          "\xc0\xaf",  "\xed\xa0\x80", "cut\xe3\x81"};
    for (const char* name : bad) {
        EXPECT_THROW(games->players.Create(name, kNow), service::Refusal) << name;
        EXPECT_THROW(games->players.Rename(alice.player.id, name), service::Refusal) << name;
    }
    // The name is fine but the id has no account, so Rename returns false instead of throwing.
    EXPECT_FALSE(games->players.Rename(12345, "nobody"));
    // Only alice remains: the refused calls to Create added no rows.
    EXPECT_EQ(games->players.Count(), 1);
}

SERVICE_BACKENDS(PlayersTest);

}  // namespace
