/*
 * Checks the values of a fresh input sample and the speed and acceleration it derives from its
 * distance, time and starting speed.
 */
#include <gtest/gtest.h>

#include "input/CustomInput.h"

TEST(CustomInput, NewSampleIsAllZero) {
    CustomInput input;
    EXPECT_EQ(input.ScreenPosition, glm::vec3(0.0f));
    EXPECT_FALSE(input.IsDown || input.IsUp || input.IsDrag || input.IsFlicking);
    EXPECT_EQ(input.TouchId, 0);
    EXPECT_EQ(input.SpeedVector(), glm::vec3(0.0f));
    EXPECT_EQ(input.AccelerationVector(), glm::vec3(0.0f));
}

// Below 0.0001 s both results are zero, which keeps a division by almost nothing out. At 2 s the
// speed is (2, -4)/2 = (1, -2) and the acceleration ((1, -2) - (1, 1))/2 = (0, -1.5). The middle
// case repeats the same float operations so that exact comparison holds.
TEST(CustomInput, SpeedAndAccelerationDivideFromATenthMillisecond) {
    struct Case {
        float levelingTime;
        glm::vec3 speed;
        glm::vec3 acceleration;
    } cases[] = {
        {0.00009f, glm::vec3(0.0f), glm::vec3(0.0f)},
        {0.0001f, glm::vec3(2.0f, -4.0f, 0.0f) / 0.0001f,
         (glm::vec3(2.0f, -4.0f, 0.0f) / 0.0001f - glm::vec3(1, 1, 0)) / 0.0001f},
        {2.0f, glm::vec3(1, -2, 0), glm::vec3(0, -1.5f, 0)},
    };
    for (const Case& c : cases) {
        CustomInput input;
        input.MovedDistance = {2, -4, 0};
        input.LevelingOriginSpeedVector = {1, 1, 0};
        input.LevelingTime = c.levelingTime;
        EXPECT_EQ(input.SpeedVector(), c.speed) << c.levelingTime;
        EXPECT_EQ(input.AccelerationVector(), c.acceleration) << c.levelingTime;
    }
}
