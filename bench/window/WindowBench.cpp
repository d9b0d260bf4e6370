// The game in a window with two kinds of benchmark scene beside its own, for tools/bench-window.sh:
// "bench_bare" (a clear, one lit layer over the whole view, the swap: the engine's floor of any frame),
// "bench_balls_N" (the course with N obstacle balls standing on its floors) and "bench_bodies_N" (the same
// balls with rigid bodies, which is what loads the physics catch-up).
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/CourseScene.h"
#include "scenes/GameScenes.h"

namespace {

constexpr float kObstacleRadius = 0.4f;
const glm::vec4 kObstacleColor{0.85f, 0.35f, 0.15f, 1.0f};

void BuildBare(engine::World& world) {
    world.CreateObject("Main Camera").AddComponent<engine::Camera>();
    world.CreateObject("Directional Light").AddComponent<engine::Light>();
    auto& layer = world.CreateObject("Layer");
    layer.transform().setPosition({0.0f, 0.0f, 5.0f});
    layer.AddComponent<engine::MeshFilter>(engine::Mesh::Box({40.0f, 40.0f, 0.1f}));
    layer.AddComponent<engine::MeshRenderer>(glm::vec4(0.5f, 0.6f, 0.7f, 1.0f));
}

// Spread over the floors of the whole course, as the launchers' balls would be: a few in view and near,
// most far off or behind the camera.
void BuildBalls(engine::World& world, int count, bool bodies) {
    CourseLayout layout = CourseLayout::Load(CourseLayout::DefaultFile());
    BuildCourseScene(world, layout);
    std::vector<CoursePiece> floors;
    for (const CoursePiece& piece : BuildCoursePieces(layout)) {
        if (piece.kind == CoursePiece::Kind::Floor) floors.push_back(piece);
    }
    auto mesh = engine::Mesh::Sphere(kObstacleRadius);
    for (int i = 0; i < count; ++i) {
        const CoursePiece& floor = floors[static_cast<size_t>(i) % floors.size()];
        // Across and along the floor in its own frame, then into the world.
        float across = (static_cast<float>(i * 7 % 10) / 9.0f - 0.5f) * (floor.size.x - 1.0f);
        float along = (static_cast<float>(i * 3 % 11) / 10.0f - 0.5f) * (floor.size.z - 1.0f);
        glm::vec3 local(across, kObstacleRadius, along);
        auto& ball = world.CreateObject("BenchBall");
        ball.transform().setPosition(floor.position + engine::QuatFromEuler(floor.eulerDegrees) * local);
        ball.AddComponent<engine::MeshFilter>(mesh);
        ball.AddComponent<engine::MeshRenderer>(kObstacleColor, engine::SurfacePattern::Ball);
        if (!bodies) continue;
        ball.AddComponent<engine::SphereCollider>().setRadius(kObstacleRadius);
        ball.AddComponent<engine::RigidBody>();
    }
}

void SetUp(engine::AppContext& context) {
    RegisterGameScenes(context);
    context.world.scenes().Register("bench_bare", BuildBare);
    for (int count : {100, 500, 1000}) {
        context.world.scenes().Register("bench_balls_" + std::to_string(count),
                                        [count](engine::World& world) { BuildBalls(world, count, false); });
    }
    context.world.scenes().Register("bench_bodies_5000",
                                    [](engine::World& world) { BuildBalls(world, 5000, true); });
}

}  // namespace

int main(int argc, char** argv) { return engine::RunApplication(argc, argv, SetUp); }
