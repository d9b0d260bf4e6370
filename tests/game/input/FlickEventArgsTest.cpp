/*
 * Checks the arithmetic of the flick arguments: how a vector maps to one of four directions, and
 * how distance, time, speed and acceleration follow from a start and an end sample. Exact
 * diagonals, zero, NaN and nearly equal times are the edges covered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "input/FlickEventArgs.h"

using Direction4 = FlickEventArgs::Direction4;

// Equal sizes go to the vertical axis, so (3, 3) is Up, while (5, 4.9) is Right. A zero vector or
// a NaN in either part gives None.
TEST(FlickEventArgs, VectorDirection4SplitsTheQuadrantsWithDiagonalsVertical) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float x, y;
        Direction4 expected;
    } cases[] = {
        {0, 0, Direction4::None},   {3, 3, Direction4::Up},     {-3, 3, Direction4::Up},
        {0, 5, Direction4::Up},     {3, -3, Direction4::Down},  {-3, -3, Direction4::Down},
        {5, 0, Direction4::Right},  {-5, 0, Direction4::Left},  {5, 4.9f, Direction4::Right},
        {nan, 0, Direction4::None}, {0, nan, Direction4::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FlickEventArgs::VectorDirection4(c.x, c.y), c.expected) << c.x << ", " << c.y;
    }
}

TEST(FlickEventArgs, DirectionNamesAreTheValueNames) {
    EXPECT_EQ(ToString(Direction4::None), "None");
    EXPECT_EQ(ToString(Direction4::Up), "Up");
    EXPECT_EQ(ToString(Direction4::Left), "Left");
    EXPECT_EQ(ToString(Direction4::Down), "Down");
    EXPECT_EQ(ToString(Direction4::Right), "Right");
    EXPECT_EQ(static_cast<int>(Direction4::None), -1);
    EXPECT_EQ(static_cast<int>(Direction4::Right), 3);
}

TEST(FlickEventArgs, MeasuresSpanTheTwoSamples) {
    auto start = std::make_shared<CustomInput>();
    start->Time = 1.0f;
    start->ScreenPosition = {100, 100, 0};
    auto end = std::make_shared<CustomInput>();
    end->Time = 1.5f;
    end->ScreenPosition = {70, 140, 0};
    // An acceleration of (10, 0) over the end sample's window.
    end->LevelingTime = 1.0f;
    end->MovedDistance = {10, 0, 0};
    FlickEventArgs e(start, end);

    // The vector (-30, 40) is 50 long, and 50 px in 0.5 s is a speed of 100. The end sample's 10
    // over the same 0.5 s gives 20. Since 40 exceeds 30, the direction is Up.
    EXPECT_EQ(e.MovedDistance(), glm::vec3(-30, 40, 0));
    EXPECT_FLOAT_EQ(e.ElapsedTime(), 0.5f);
    EXPECT_FLOAT_EQ(e.Speed(), 100.0f);
    EXPECT_FLOAT_EQ(e.Acceleration(), 20.0f);
    EXPECT_EQ(e.Direction(), Direction4::Up);
}

TEST(FlickEventArgs, SpeedAndAccelerationAreZeroForSamplesLessThanATenthMillisecondApart) {
    auto start = std::make_shared<CustomInput>();
    auto end = std::make_shared<CustomInput>();
    // Dividing 50 px by this gap would give a million px/s; both rates become zero instead, while
    // the direction still comes from the positions.
    end->Time = 0.00005f;
    end->ScreenPosition = {50, 0, 0};
    end->LevelingTime = 1.0f;
    end->MovedDistance = {10, 0, 0};
    FlickEventArgs e(start, end);
    EXPECT_EQ(e.Speed(), 0.0f);
    EXPECT_EQ(e.Acceleration(), 0.0f);
    EXPECT_EQ(e.Direction(), Direction4::Right);
}
