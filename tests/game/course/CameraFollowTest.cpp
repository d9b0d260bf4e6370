/*
 * Steps a scene with a floor, a ball, a following camera and a companion, and checks where the two
 * followers stand after given numbers of physics steps. Both keep their own starting position as a
 * fixed offset from the ball and close in by smoothing times the step length in a step; the
 * companion does not move while its smoothing is left unset.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "CourseWorld.h"
#include "course/CameraFollow.h"
#include "course/CameraFollowSub.h"

using namespace engine;

namespace {

// The course director preparing a floor, then the ball standing on it at (3, 0, 0); a camera placed at
// (0, 5, -10) and a companion at (1, 2, 3).
class CameraFollowTest : public ::testing::Test {
  protected:
    void Build(float smoothing) {
        c.Load("scene_01", [smoothing](World& w) {
            auto& system = coursekit::AddCourseScreen(w);
            auto& director = system.AddComponent<GameScript>();
            auto& stage = w.CreateObject("stageObject");
            director.stageObject = stage.ref();
            coursekit::AddFloor(w, stage, "Floor", {3, -0.5f, 0}, {4, 0.5f, 4});
            scenekit::AddBallModel(w, stage).transform().setPosition({3, 0, 0});
            auto& camera = w.CreateObject("Main Camera");
            camera.transform().setPosition({0, 5, -10});
            camera.AddComponent<CameraFollow>().smoothing = smoothing;
            auto& sub = w.CreateObject("Sub");
            sub.transform().setPosition({1, 2, 3});
            sub.AddComponent<CameraFollowSub>();
        });
        camera = &c.Object("Main Camera").transform();
        sub = &c.Object("Sub").transform();
    }
    CourseWorld c;
    Transform* camera = nullptr;
    Transform* sub = nullptr;
};

}  // namespace

TEST_F(CameraFollowTest, StaysUntilTheBallIsPreparedThenClosesInATenthPerStep) {
    Build(5.0f);
    c.Steps(1);
    EXPECT_EQ(camera->position(), glm::vec3(0, 5, -10));
    // The ball is prepared in the second frame; the camera finds it in the next physics step.
    c.Steps(1);
    EXPECT_EQ(camera->position(), glm::vec3(0, 5, -10));
    c.Steps(1);
    const glm::vec3 ball = c.Object("Ball").transform().position();
    // Smoothing 5 times a 0.02 s step is a tenth: with the ball at x = 3 the camera goes from x =
    // 0 to 0.3 in its first move.
    const glm::vec3 goal = ball + glm::vec3(0, 5, -10);
    EXPECT_NEAR(
        glm::length(camera->position() - (glm::vec3(0, 5, -10) + (goal - glm::vec3(0, 5, -10)) * 0.1f)), 0.0f,
        1e-5);
    // After 200 more steps about 0.9^200 of the distance is left, far below the tolerance.
    c.Steps(200);
    EXPECT_NEAR(glm::length(camera->position() - glm::vec3(3, 5, -10)), 0.0f, 1e-3);
    EXPECT_EQ(camera->eulerAngles(), glm::vec3(0));
    // A companion with no smoothing keeps its place.
    EXPECT_EQ(sub->position(), glm::vec3(1, 2, 3));
}

TEST_F(CameraFollowTest, SmoothingTimesTheStepOfOneOrMoreJumpsStraightThere) {
    // 50 × 0.02 is 1, so the first move covers the whole distance.
    Build(50.0f);
    c.Object("Sub").GetComponent<CameraFollowSub>()->smoothing = 5.0f;
    c.Steps(3);
    const glm::vec3 ball = c.Object("Ball").transform().position();
    EXPECT_NEAR(glm::length(camera->position() - (ball + glm::vec3(0, 5, -10))), 0.0f, 1e-5);
    c.Steps(300);
    // The ball at (3, 0, 0) plus the companion's start (1, 2, 3).
    EXPECT_NEAR(glm::length(sub->position() - glm::vec3(4, 2, 3)), 0.0f, 1e-3);
}
