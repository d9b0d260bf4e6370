/*
 * Checks the helpers that need no database: SHA-256, random tokens, constant-time comparison, and
 * the conversion between boards, achievements or windows and their names.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "service/Boards.h"
#include "service/Secret.h"
#include "service/Sha256.h"

namespace {

TEST(Sha256, MatchesTheStandardsTestVectors) {
    struct Case {
        std::string input;
        const char* digest;
    };
    // The inputs range from nothing to a million bytes, so both the padding and the carrying of
    // state across many blocks are exercised.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // 55, 56 and 64 bytes: the length's padding fits the last block, just does not, and needs one of
        // its own.
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    };
    // A failure prints the input's length, as one input is a million characters long.
    for (const Case& c : cases) EXPECT_EQ(service::Sha256Hex(c.input), c.digest) << c.input.size();
}

TEST(Secret, TokensAreUrlSafeAndNeverRepeat) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string token = service::RandomToken(32);
        // Each character carries 6 bits: 32 bytes are 256 bits, which take 43 characters when no
        // padding is added. Likewise, the 300 bytes below are 2400 bits, or exactly 400
        // characters.
        EXPECT_EQ(token.size(), 43u);
        EXPECT_EQ(token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos);
        // insert reports false for a token that is already in the set.
        EXPECT_TRUE(seen.insert(token).second);
    }
    EXPECT_EQ(service::RandomToken(300).size(), 400u);
    EXPECT_TRUE(service::ConstantTimeEqual("same", "same"));
    EXPECT_FALSE(service::ConstantTimeEqual("same", "sane"));
    // Different lengths compare unequal even when one text begins with the other.
    EXPECT_FALSE(service::ConstantTimeEqual("same", "same!"));
}

TEST(Boards, NamesHaveOneSpellingEach) {
    EXPECT_EQ(service::ParseBoard("total"), 0);
    EXPECT_EQ(service::ParseBoard("checkpoint-1"), 1);
    EXPECT_EQ(service::ParseBoard("checkpoint-26"), 26);
    // Leading zeros, signs, trailing characters and other capitals are refused, so no board can be
    // reached under a second name.
    for (const char* bad : {"checkpoint-0", "checkpoint-27", "checkpoint-01", "checkpoint-", "checkpoint--1",
                            "checkpoint-1x", "Total", "", "checkpoint-+1"}) {
        EXPECT_EQ(service::ParseBoard(bad), std::nullopt) << bad;
    }
    // Each board's name must parse back to the same number.
    for (int board = 0; board <= 26; ++board)
        EXPECT_EQ(service::ParseBoard(service::BoardName(board)), board);
    // The total is a board but has no achievement.
    EXPECT_EQ(service::ParseAchievement("total"), std::nullopt);
    EXPECT_EQ(service::ParseWindow("week"), service::Window::Week);
    EXPECT_EQ(service::ParseWindow("month"), std::nullopt);
}

}  // namespace
