/*
 * Compares formatted numbers with exact strings: zero patterns through FormatNumber and general
 * notation through FormatGeneral. In a pattern, the zeros before the point set the least number of
 * whole digits and those after it the exact number of decimals. Most cases are tables of chosen
 * values; one test sweeps a wide range and works out the expected text by a separate route.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/NumberFormat.h"

using engine::FormatGeneral;
using engine::FormatNumber;

// A value that rounds to zero loses its minus sign: -0.4 with "0" gives "0", while -2.5 gives
// "-3".
TEST(NumberFormat, FixedPatternsRoundHalvesAwayFromZero) {
    struct Case {
        float value;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {12.5f, "00", "13"},
        {12.4f, "00", "12"},
        {99.9f, "00", "100"},
        {0.0f, "00", "00"},
        {7.0f, "00", "07"},
        {123.0f, "00", "123"},
        {2.5f, "0", "3"},
        {-2.5f, "0", "-3"},
        {-0.4f, "0", "0"},
        {0.125f, "0.00", "0.13"},
        {1.2345f, "0.000", "1.235"},
        {0.0f, "0.000", "0.000"},
        {-0.0004f, "0.000", "0.000"},
        {1234.5678f, "0.000", "1234.568"},
        {0.9999f, "0.000", "1.000"},
        {45.0f, "0", "45"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected) << c.value << " with " << c.pattern;
    }
}

TEST(NumberFormat, FloatsAreTakenToSevenSignificantDigitsFirst) {
    // 0.999f is 0.99900001…; times 100 as a float it is 99.9, which rounds to 100.
    EXPECT_EQ(FormatNumber(0.999f * 100.0f, "00"), "100");
    EXPECT_EQ(FormatNumber(0.1f + 0.2f, "0.000"), "0.300");
}

// Whole-number patterns take a short way for most values; it must agree with rounding the seven-digit
// decimal, also a hair either side of every half.
TEST(NumberFormat, WholeNumbersRoundAsTheirSevenDigitDecimals) {
    for (int i = -20000; i <= 200000; ++i) {
        float value = static_cast<float>(i) * 0.00499f;
        // Tries the value, the half above its floor and the nearest float on each side of that
        // half.
        for (float x : {value, std::nextafter(std::floor(value) + 0.5f, 0.0f), std::floor(value) + 0.5f,
                        std::nextafter(std::floor(value) + 0.5f, 1e9f)}) {
            // Just below 12.5 the nearest float is about 12.499999, which at seven digits is
            // 12.50000, so "13" is expected although plain rounding would give 12.
            double decimal = std::stod(fmt::format("{:.6e}", std::fabs(x)));
            auto whole = static_cast<long>(std::floor(decimal + 0.5));
            // The digits come from the absolute value, so the sign is put back here unless the
            // result is zero.
            std::string expected = (x < 0 && whole != 0 ? "-" : "") + fmt::format("{:02d}", whole);
            ASSERT_EQ(FormatNumber(x, "00"), expected) << fmt::format("{:.9g}", x);
        }
    }
}

TEST(NumberFormat, IntegersArePadded) {
    EXPECT_EQ(FormatNumber(1, "000"), "001");
    EXPECT_EQ(FormatNumber(26, "000"), "026");
    EXPECT_EQ(FormatNumber(int64_t{1234}, "00"), "1234");
    // The minus sign does not count toward the padded width.
    EXPECT_EQ(FormatNumber(-5, "00"), "-05");
}

// Seven significant digits are kept: 1234567 still fits and stays plain, while 12345678 is rounded
// and goes to exponent form.
TEST(NumberFormat, GeneralFormat) {
    struct Case {
        float value;
        const char* expected;
    } cases[] = {
        {0.0f, "0"},      {123.456f, "123.456"},      {0.1f, "0.1"},           {-2.5f, "-2.5"},
        {1e-5f, "1E-05"}, {0.0001f, "0.0001"},        {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"},
        {240.0f, "240"},  {1.0f / 3.0f, "0.3333333"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.expected) << c.value;
    EXPECT_EQ(FormatGeneral(0.1), "0.1");
    EXPECT_EQ(engine::FormatBool(true), "True");
}
