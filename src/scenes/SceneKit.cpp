/*
 * Assembles ready-made objects for scenes: managers, interface elements, the course model, the
 * ball and the sun. The Add functions that take a parent create one object under it and return it
 * for further set-up; AddBox leaves the placing to its caller. BuildCourseModel walks the pieces
 * of a layout, takes colours from PieceColor and makes the visible ones through AddBox, whose
 * meshes come from a cache shared between calls. A box has its origin on its top face, so a
 * piece's position is that of its surface.
 */
#include "scenes/SceneKit.h"

#include <map>

#include "audio/AudioManager.h"
#include "audio/AudioStartScript.h"
#include "common/GameLayers.h"
#include "input/DragDetector.h"
#include "input/FlickDetector.h"
#include "input/TouchDetector.h"
#include "input/TouchManager.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Interpolated.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TextLabel.h"

using engine::GameObject;
using engine::World;

namespace scenekit {
namespace {

const glm::vec4 kFloorColor{0.55f, 0.62f, 0.72f, 1.0f};
const glm::vec4 kPadColor{0.98f, 0.78f, 0.20f, 1.0f};
const glm::vec4 kGoalColor{0.90f, 0.25f, 0.25f, 1.0f};
const glm::vec4 kRailColor{0.95f, 0.95f, 0.95f, 1.0f};
const glm::vec4 kCatchColor{0.45f, 0.20f, 0.22f, 1.0f};
const glm::vec4 kBallColor{0.20f, 0.55f, 0.95f, 1.0f};

// Meshes are shared between pieces of the same size.
std::shared_ptr<const engine::Mesh> TopAnchoredBox(const glm::vec3& size) {
    // The cache owns its meshes until the program ends, even when no scene uses them. Keys are
    // exact floats, so sizes that differ in the last digit get separate meshes.
    static std::map<std::tuple<float, float, float>, std::shared_ptr<const engine::Mesh>> cache;
    auto key = std::make_tuple(size.x, size.y, size.z);
    // Indexing adds a null entry for a new size; as this is a reference, the assignment below
    // fills the cache itself.
    auto& mesh = cache[key];
    if (!mesh) {
        // The shift works on a copy, so the mesh that Box returned keeps its points.
        auto box = std::make_shared<engine::Mesh>(*engine::Mesh::Box(size));
        // A box 0.4 high spans y from -0.2 to 0.2 when centred; taking off 0.2 makes that -0.4 to
        // 0.
        for (auto& p : box->positions) p.y -= size.y / 2.0f;
        // No longer centred: the collider takes the hull of the points rather than a centred box.
        box->primitive = engine::MeshPrimitive::None;
        box->name = "top-anchored box";
        mesh = box;
    }
    return mesh;
}

glm::vec4 PieceColor(const CoursePiece& piece, int goal) {
    switch (piece.kind) {
        case CoursePiece::Kind::CheckPointPad:
            // With three segments the goal is 3, so the pad of checkpoint 3 is red and the others
            // yellow.
            return piece.checkpoint == goal ? kGoalColor : kPadColor;
        case CoursePiece::Kind::Rail:
            return kRailColor;
        case CoursePiece::Kind::RemovalPad:
            return kCatchColor;
        default:
            return kFloorColor;
    }
}

}  // namespace

void AddKeptManagers(World& world) {
    auto& touch = world.CreateObject("TouchManager");
    touch.AddComponent<TouchManager>();
    touch.AddComponent<TouchDetector>();
    touch.AddComponent<DragDetector>();
    touch.AddComponent<FlickDetector>();

    auto& audio = world.CreateObject("AudioManager");
    auto& manager = audio.AddComponent<AudioManager>();
    manager.BGMList = {engine::AudioClip::Load("bgm")};
    // The order fixes the places in SEList: jump 0, retry 1, checkPoint 2, return 3.
    for (const char* name : {"jump", "retry", "checkPoint", "return"}) {
        manager.SEList.push_back(engine::AudioClip::Load(name));
    }
}

void AddMusic(World& world, const std::string& piece) {
    world.CreateObject("AudioStart").AddComponent<AudioStartScript>().bgm = piece;
}

GameObject& AddLabel(World& world, GameObject& parent, const std::string& name, const std::string& text,
                     glm::vec2 position, float fontSize, glm::vec4 color) {
    auto& object = world.CreateObject(name, &parent);
    object.transform().setLocalPosition({position, 0.0f});
    auto& label = object.AddComponent<engine::TextLabel>(text, fontSize);
    label.color = color;
    return object;
}

GameObject& AddButton(World& world, GameObject& parent, const std::string& name, const std::string& label,
                      glm::vec2 position, glm::vec2 size, GameObject& target, const std::string& message) {
    auto& object = world.CreateObject(name, &parent);
    object.transform().setLocalPosition({position, 0.0f});
    // The message is a plain name, so a misspelt one is not caught when compiling.
    auto& button = object.AddComponent<engine::Button>(label, target.ref(), message);
    button.size = size;
    return object;
}

GameObject& AddPanel(World& world, GameObject& parent, const std::string& name, glm::vec2 position,
                     glm::vec2 size, glm::vec4 color) {
    auto& object = world.CreateObject(name, &parent);
    object.transform().setLocalPosition({position, 0.0f});
    object.AddComponent<engine::Panel>(size, color);
    return object;
}

GameObject& AddBox(World& world, GameObject& parent, const std::string& name, const glm::vec3& size,
                   glm::vec4 color) {
    auto& object = world.CreateObject(name, &parent);
    // No collider is added here; the select screens add theirs in PrepareModelObject.
    object.AddComponent<engine::MeshFilter>(TopAnchoredBox(size));
    object.AddComponent<engine::MeshRenderer>(color, engine::SurfacePattern::Grid);
    return object;
}

void BuildCourseModel(World& world, GameObject& root, const CourseLayout& layout,
                      const std::function<void(const CoursePiece&, GameObject&)>& onSpawner) {
    int goal = static_cast<int>(layout.segments.size());
    for (const CoursePiece& piece : BuildCoursePieces(layout)) {
        // A spawner has no mesh. It is placed before the callback runs, so the callback can read
        // its final position; without a callback the bare object stays.
        if (piece.kind == CoursePiece::Kind::Spawner) {
            auto& spawner = world.CreateObject(piece.name, &root);
            spawner.transform().setLocalPosition(piece.position);
            spawner.transform().setLocalEulerAngles(piece.eulerDegrees);
            if (onSpawner) onSpawner(piece, spawner);
            continue;
        }
        if (piece.kind == CoursePiece::Kind::CheckPointPad) {
            auto& checkpoint = world.CreateObject(piece.name, &root);
            checkpoint.transform().setLocalPosition(piece.position);
            auto& pad = AddBox(world, checkpoint, "CheckPoint", piece.size, PieceColor(piece, goal));
            // The tilt goes on the child alone, so the "CheckPoint_<n>" object keeps its parent's
            // orientation. The pad turns about the centre of its top face, which therefore stays
            // at the checkpoint's position.
            pad.transform().setLocalEulerAngles(piece.eulerDegrees);
            continue;
        }
        auto& box = AddBox(world, root, piece.name, piece.size, PieceColor(piece, goal));
        box.transform().setLocalPosition(piece.position);
        box.transform().setLocalEulerAngles(piece.eulerDegrees);
        if (piece.kind == CoursePiece::Kind::RemovalPad) box.setLayer(gamelayers::kOtherBallDelete);
    }
}

GameObject& AddBallModel(World& world, GameObject& parent) {
    auto& ball = world.CreateObject("Ball", &parent);
    // The radius is 0.5, so at height 0.5 the lowest point touches the parent's y = 0.
    ball.transform().setLocalPosition({0.0f, 0.5f, 0.0f});
    ball.AddComponent<engine::MeshFilter>(engine::Mesh::Sphere(0.5f));
    ball.AddComponent<engine::MeshRenderer>(kBallColor, engine::SurfacePattern::Ball);
    ball.AddComponent<engine::BlobShadow>();
    ball.AddComponent<engine::Interpolated>();
    return ball;
}

void AddAtmosphere(GameObject& camera) {
    // The far end of the course is some 150 m off: it fades out just before the far plane would cut it.
    auto& air = camera.AddComponent<engine::Atmosphere>();
    air.fogStart = 45.0f;
    air.fogEnd = 220.0f;
}

GameObject& AddSunlight(World& world) {
    auto& sun = world.CreateObject("Directional Light");
    sun.transform().setLocalEulerAngles({45.0f, 120.0f, 0.0f});
    sun.AddComponent<engine::Light>();
    return sun;
}

}  // namespace scenekit
