/*
 * Hands a NaN or an infinity to the engine's setters, forces, tweens and frame time, one entry per
 * test, and expects the process to die with a "not finite" message. Each entry pairs a name with a
 * function that makes a single bad call on a ball. The test body builds the scene, and the call
 * itself runs in a child process.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "PhysicsScene.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Entry {
    const char* name;
    // The call alone has to fail, since no physics step follows it.
    std::function<void(GameObject& ball)> feed;
};

// GoogleTest finds this by argument-dependent lookup and prints the entry's name in its reports,
// instead of the raw bytes of the struct.
void PrintTo(const Entry& e, std::ostream* os) { *os << e.name; }

class FiniteInput : public ::testing::TestWithParam<Entry> {};

}  // namespace

// Where a value enters the engine a non-finite one stops a debug or sanitizer build at once, instead of
// spreading through the simulation.
TEST_P(FiniteInput, StopsADebugBuildWhereItEnters) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out of this build";
#endif
    // The threadsafe style starts the test binary anew for the child, which runs this test from
    // the top up to the death statement. Plain forking is unreliable once a process has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PhysicsScene s;
    GameObject& ball = s.Ball({0, 1, 0});
    s.Steps(1);
    // Passes only if the child exits abnormally and its error output contains the text, so a crash
    // for another reason still fails. The parent's scene is untouched.
    EXPECT_DEATH(GetParam().feed(ball), "not finite");
}

// The last argument makes each entry's name part of its test name, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Entries, FiniteInput,
    ::testing::Values(
        Entry{"setPosition",
              [](GameObject& b) {
                  b.transform().setPosition({kNaN, 0, 0});
              }},
        Entry{"setLocalPosition",
              [](GameObject& b) {
                  b.transform().setLocalPosition({0, kInf, 0});
              }},
        Entry{"setLocalEulerAngles",
              [](GameObject& b) {
                  b.transform().setLocalEulerAngles({0, 0, kNaN});
              }},
        Entry{"setRotation", [](GameObject& b) { b.transform().setRotation(glm::quat(kNaN, 0, 0, 0)); }},
        Entry{"setLocalScale",
              [](GameObject& b) {
                  b.transform().setLocalScale({1, -kInf, 1});
              }},
        Entry{"setVelocity",
              [](GameObject& b) {
                  PhysicsScene::Body(b).setVelocity({kNaN, 0, 0});
              }},
        Entry{"setAngularVelocity",
              [](GameObject& b) {
                  PhysicsScene::Body(b).setAngularVelocity({0, kInf, 0});
              }},
        Entry{"AddForce",
              [](GameObject& b) {
                  PhysicsScene::Body(b).AddForce({0, 0, kNaN});
              }},
        Entry{"AddTorque",
              [](GameObject& b) {
                  PhysicsScene::Body(b).AddTorque({kInf, 0, 0});
              }},
        Entry{"setMass", [](GameObject& b) { PhysicsScene::Body(b).setMass(kInf); }},
        Entry{"setRadius", [](GameObject& b) { b.GetComponent<SphereCollider>()->setRadius(kNaN); }},
        Entry{"TweenTarget",
              [](GameObject& b) {
                  Tweens::MoveTo(b, {0, kNaN, 0}, TweenSpec{});
              }},
        Entry{"FrameTime", [](GameObject& b) { b.world().Frame(kNaN); }}),
    [](const ::testing::TestParamInfo<Entry>& info) { return std::string(info.param.name); });
