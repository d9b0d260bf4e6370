#pragma once

namespace engine {
class World;
}

// The layers the game uses: the ball's, and the pads that take obstacle balls away (found by name).
namespace gamelayers {

constexpr int kBall = 8;
constexpr int kOtherBallDelete = 9;
constexpr const char* kOtherBallDeleteName = "OtherBallDelete";

// Gives the world the game's layer names.
void Register(engine::World& world);

}  // namespace gamelayers
