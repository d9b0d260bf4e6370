#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/core/World.h"
#include "scenes/CourseLayout.h"

// Building blocks shared by the four scenes.
namespace scenekit {

// The touch manager with its three detectors and the audio manager with the game's clips. Every scene brings
// them, so that any scene can be the first; the ones of later scenes remove themselves.
void AddKeptManagers(engine::World& world);

// An object "AudioStart" that starts the scene's music.
void AddMusic(engine::World& world, const std::string& piece = "bgm");

engine::GameObject& AddLabel(engine::World& world, engine::GameObject& parent, const std::string& name,
                             const std::string& text, glm::vec2 position, float fontSize,
                             glm::vec4 color = glm::vec4(1.0f));
// A button that sends `message` to `target` when pressed.
engine::GameObject& AddButton(engine::World& world, engine::GameObject& parent, const std::string& name,
                              const std::string& label, glm::vec2 position, glm::vec2 size,
                              engine::GameObject& target, const std::string& message);
engine::GameObject& AddPanel(engine::World& world, engine::GameObject& parent, const std::string& name,
                             glm::vec2 position, glm::vec2 size, glm::vec4 color);

// A box mesh of that size whose top face is at the object's origin.
engine::GameObject& AddBox(engine::World& world, engine::GameObject& parent, const std::string& name,
                           const glm::vec3& size, glm::vec4 color);

// The course's pieces as objects under `root`: "CheckPoint_<n>" objects at the tops of their pads, each with
// the pad "CheckPoint" as its child, and the floors, rails and removal strips. Spawner places are handed to
// `onSpawner` (the course puts its obstacle launchers there; the stage-select model has none).
void BuildCourseModel(engine::World& world, engine::GameObject& root, const CourseLayout& layout,
                      const std::function<void(const CoursePiece&, engine::GameObject&)>& onSpawner = {});

// The player's ball object "Ball" (a sphere of radius 0.5) standing on the start pad.
engine::GameObject& AddBallModel(engine::World& world, engine::GameObject& parent);

// The course's sky and distance fog on a camera's object.
void AddAtmosphere(engine::GameObject& camera);

// A directional light from above, behind and to the right of the course camera.
engine::GameObject& AddSunlight(engine::World& world);

}  // namespace scenekit
