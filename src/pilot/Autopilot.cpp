#include "pilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "course/CheckPoint.h"
#include "course/GameScript.h"
#include "course/OtherBall.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/AdClient.h"
#include "platform/ui/Canvas.h"

using engine::GameObject;
using engine::Input;
using engine::Key;

namespace {

// How the ball answers the keys: about 1.1 m/s² of speed change while rolling.
constexpr float kKeyAcceleration = 1.1f;
constexpr float kCruiseSpeed = 3.2f;
constexpr float kNarrowSpeed = 2.0f;
constexpr float kCornerSpeed = 0.9f;
constexpr float kClimbSpeed = 4.2f;
constexpr float kLookAhead = 1.2f;
constexpr float kDeadband = 0.08f;
// A jump flies about one second; this much speed clears a gap with room to land.
constexpr float kJumpTime = 0.95f;
// Two flicks a second at most, a pace any thumb keeps; touch starts closer than the double-tap window (0.2 s)
// would jump.
constexpr double kFlickGap = 0.5;
// A flick changes the rolling ball's speed by about half a metre per second; smaller errors wait.
constexpr float kFlickWorth = 0.35f;
// From the first tap of a double tap to the jump.
constexpr float kTapDelay = 4.0f / 60.0f;

glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// The point of the polyline nearest to p, as a distance along it.
float NearestAlong(const std::vector<RoutePoint>& route, glm::vec2 p, float* lateral) {
    float best = 1e9f, along = 0.0f, walked = 0.0f;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        glm::vec2 a = Flat(route[i].position), b = Flat(route[i + 1].position);
        glm::vec2 ab = b - a;
        float length = glm::length(ab);
        if (length < 1e-4f) continue;
        float t = std::clamp(glm::dot(p - a, ab) / (length * length), 0.0f, 1.0f);
        float distance = glm::length(a + ab * t - p);
        if (distance < best) {
            best = distance;
            along = walked + t * length;
            if (lateral) *lateral = Cross(ab / length, p - a);
        }
        walked += length;
    }
    return along;
}

// The point at a distance along the polyline, and the index of the leg it lies on.
glm::vec2 PointAt(const std::vector<RoutePoint>& route, float along, size_t* leg) {
    float walked = 0.0f;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        glm::vec2 a = Flat(route[i].position), b = Flat(route[i + 1].position);
        float length = glm::length(b - a);
        if (walked + length >= along && length > 1e-4f) {
            if (leg) *leg = i;
            return a + (b - a) * ((along - walked) / length);
        }
        walked += length;
    }
    if (leg) *leg = route.size() - 2;
    return Flat(route.back().position);
}

}  // namespace

// Notices the goal in the log: the pilot then waits for the goal buttons and opens the records.
class Autopilot::GoalWatch : public engine::LogSink {
  public:
    void Write(const engine::LogEntry& entry) override {
        if (entry.text == "【Goal】C") reached = true;
    }
    bool reached = false;
};

Autopilot::Autopilot(engine::World& world, bool quitOnRecords, bool touchOnly)
    : world_(world),
      quitOnRecords_(quitOnRecords),
      touchOnly_(touchOnly),
      goalWatch_(std::make_shared<GoalWatch>()) {
    engine::Log::AddSink(goalWatch_);
}

Autopilot::~Autopilot() { engine::Log::RemoveSink(goalWatch_); }

void Autopilot::Feed() {
    if (world_.sceneName() != scene_) {
        scene_ = world_.sceneName();
        sceneFrames_ = 0;
        gesture_.clear();
        haveLastBall_ = false;
        ReleaseAll();
    }
    ++sceneFrames_;
    Input& input = world_.input();
    if (!gesture_.empty()) {
        // Taken off first: a timed gesture puts its remaining steps back in front.
        auto step = std::move(gesture_.front());
        gesture_.pop_front();
        step(input);
    }
    if (scene_ == "scene_title") Title();
    if (scene_ == "scene_01") Course();
    if (scene_ == "scene_ranking") Records();
}

void Autopilot::Title() {
    // A moment on the title, as a person takes, then Start.
    if (!startClicked_ && sceneFrames_ > 45) {
        startClicked_ = true;
        ClickObject("StartButton");
    }
}

void Autopilot::Records() {
    if (quitOnRecords_ && sceneFrames_ > 90) world_.Quit();
}

void Autopilot::Course() {
    CloseAdvertisement();
    if (goalWatch_->reached) {
        ReleaseAll();
        if (goalTime_ < 0.0) goalTime_ = world_.time();
        // The goal buttons slide in over 3.6 s of game time.
        if (!rankingClicked_ && world_.time() - goalTime_ > 4.0) {
            rankingClicked_ = true;
            ClickObject("RankingButton");
        }
        return;
    }
    GameObject* ball = world_.Find("Ball");
    if (!ball || !GameScript::isStartCountDownFinish) return;
    const auto* body = ball->GetComponent<engine::RigidBody>();
    if (!body) return;
    glm::vec3 position = ball->transform().position();
    if (haveLastBall_ && glm::length(position - lastBall_) > 2.5f) ++falls_;
    lastBall_ = position;
    haveLastBall_ = true;
    Steer(*ball, *body);
}

void Autopilot::Steer(GameObject& ball, const engine::RigidBody& body) {
    const int from = std::max(0, CheckPoint::PATH_CHECK_POINT_ID - 1);
    if (from != routeFrom_ || routeBall_.get() != &ball) {
        route_ = CourseRoute::Read(world_, from, 3);
        routeFrom_ = from;
        routeBall_ = ball.ref();
    }
    const std::vector<RoutePoint>& route = route_;
    if (route.size() < 2) return;
    glm::vec3 position = ball.transform().position();
    glm::vec2 p = Flat(position);
    glm::vec2 velocity = Flat(body.velocity());
    float lateral = 0.0f;
    float along = NearestAlong(route, p, &lateral);
    size_t leg = 0;
    glm::vec2 carrot = PointAt(route, along + kLookAhead, &leg);
    const RoutePoint& toward = route[leg + 1];

    // Speed for the leg, then slow enough to make the next turn and fast enough for the next gap.
    float target = toward.width < 2.5f ? kNarrowSpeed : kCruiseSpeed;
    if (toward.rise > 0.5f) target = kClimbSpeed;
    float walked = 0.0f;
    bool nearGap = false;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        glm::vec2 a = Flat(route[i].position), b = Flat(route[i + 1].position);
        float length = glm::length(b - a);
        float ahead = walked + length - along;
        walked += length;
        if (ahead < 0.0f) continue;
        if (i + 2 < route.size()) {
            glm::vec2 next = Flat(route[i + 2].position) - b;
            if (glm::length(next) > 1e-3f && length > 1e-3f &&
                glm::dot(glm::normalize(next), (b - a) / length) < 0.7f) {
                target = std::min(target, std::sqrt(kCornerSpeed * kCornerSpeed + 2.0f * 0.8f * ahead));
            }
        }
        const RoutePoint& end = route[i + 1];
        if (end.gapBefore && ahead - length < 6.0f) {
            float needed = (end.gapLength + 1.2f) / kJumpTime;
            target = std::max(target, needed);
            float toEdge = glm::dot(Flat(end.takeOff) - p, glm::normalize(b - a));
            bool grounded = glm::abs(position.y - (route[i].position.y + 0.5f)) < 0.15f;
            bool doubleTap = jumps_ % 2 == 1;
            float lead = doubleTap ? 0.35f : 0.25f;
            if (touchOnly_) {
                // The double tap lands a few frames after it starts, and a flick under way would hold it up.
                doubleTap = true;
                lead = 0.35f + glm::length(velocity) * kTapDelay;
                nearGap = nearGap || (toEdge > 0.0f && toEdge < lead + 0.8f);
            }
            if (grounded && toEdge > 0.0f && toEdge < lead + glm::length(velocity) * 0.05f &&
                world_.time() - lastJump_ > 1.0 && (!touchOnly_ || gesture_.empty())) {
                Jump(doubleTap);
            }
        }
    }

    // Flicks cannot dodge quickly: up a slope, where the obstacle balls roll down the middle, keep to a side.
    if (touchOnly_ && toward.rise > 0.5f && toward.width > 2.5f) {
        glm::vec2 heading = Flat(toward.position) - Flat(route[leg].position);
        if (glm::length(heading) > 1e-3f) {
            heading = glm::normalize(heading);
            carrot += glm::vec2(-heading.y, heading.x) * std::min(1.1f, toward.width * 0.5f - 0.6f);
        }
    }
    // Keep clear of obstacle balls rolling at us.
    glm::vec2 aim = carrot - p;
    for (OtherBall* other : world_.FindObjectsOfType<OtherBall>()) {
        glm::vec2 o = Flat(other->transform().position());
        glm::vec2 forward = glm::length(aim) > 1e-3f ? glm::normalize(aim) : glm::vec2(0, -1);
        float ahead = glm::dot(o - p, forward);
        float side = Cross(forward, o - p);
        if (ahead > 0.0f && ahead < 5.0f && std::abs(side) < 1.1f && toward.width > 2.5f) {
            glm::vec2 normal(-forward.y, forward.x);
            aim += normal * (side > 0 ? -1.0f : 1.0f) * 1.0f;
        }
    }
    glm::vec2 wanted = (glm::length(aim) > 1e-3f ? glm::normalize(aim) : glm::vec2(0.0f)) * target;
    glm::vec2 error = wanted - velocity;
    if (touchOnly_) {
        if (!nearGap) FlickToward(error);
        return;
    }
    HoldKeys(error);

    // Flicks get a stopped ball going and push it up slopes that the keys alone cannot climb.
    float speed = glm::length(velocity);
    bool climbing = toward.rise > 0.5f && speed < target - 0.3f;
    if ((speed < 0.6f || climbing) && world_.time() - lastFlick_ > 0.3 && gesture_.empty()) {
        lastFlick_ = world_.time();
        Flick(glm::length(aim) > 1e-3f ? glm::normalize(aim) : glm::vec2(0, -1));
    }
}

void Autopilot::HoldKeys(glm::vec2 error) {
    Input& input = world_.input();
    // The keys push: Left along +x, Right along -x, Up along -z, Down along +z.
    input.SetKey(Key::Left, error.x > kDeadband);
    input.SetKey(Key::Right, error.x < -kDeadband);
    input.SetKey(Key::Up, error.y < -kDeadband);
    input.SetKey(Key::Down, error.y > kDeadband);
}

void Autopilot::FlickToward(glm::vec2 error) {
    if (!gesture_.empty() || world_.time() - lastFlick_ < kFlickGap) return;
    glm::vec2 axis = std::abs(error.x) > std::abs(error.y) ? glm::vec2(error.x > 0 ? 1 : -1, 0)
                                                           : glm::vec2(0, error.y > 0 ? 1 : -1);
    if (glm::dot(error, axis) < kFlickWorth) return;
    lastFlick_ = world_.time();
    Flick(axis);
}

void Autopilot::Jump(bool doubleTap) {
    lastJump_ = world_.time();
    ++jumps_;
    if (doubleTap && gesture_.empty()) {
        DoubleTap(glm::vec2(world_.screenWidth, world_.screenHeight) * glm::vec2(0.5f, 0.3f));
        return;
    }
    world_.input().SetKey(Key::Space, true);
    gesture_.push_back([](Input& input) { input.SetKey(Key::Space, false); });
}

void Autopilot::Flick(glm::vec2 direction) {
    // Screen directions: up pushes along -z, left along +x.
    glm::vec2 screen(-direction.x, -direction.y);
    if (std::abs(screen.x) > std::abs(screen.y)) {
        screen = glm::vec2(screen.x > 0 ? 1.0f : -1.0f, 0.0f);
    } else {
        screen = glm::vec2(0.0f, screen.y > 0 ? 1.0f : -1.0f);
    }
    // Long enough for the flick to be recognised while the finger still moves, so that the release completes
    // it: a move every 60th of a second, whatever the frame rate.
    glm::vec2 start = glm::vec2(world_.screenWidth, world_.screenHeight) * 0.5f - screen * 100.0f;
    std::vector<TimedStep> steps = {
        {0.0, [start](Input& input, double age) { input.PointerDown(start, age); }}};
    for (int step = 1; step <= 8; ++step) {
        glm::vec2 at = start + screen * (25.0f * static_cast<float>(step));
        steps.push_back({step / 60.0, [at, step](Input& input, double age) {
                             if (step < 8) {
                                 input.PointerMove(at, age);
                             } else {
                                 input.PointerUp(at, age);
                             }
                         }});
    }
    Play(std::move(steps));
}

void Autopilot::DoubleTap(glm::vec2 screen) {
    auto down = [screen](Input& input, double age) { input.PointerDown(screen, age); };
    auto up = [screen](Input& input, double age) { input.PointerUp(screen, age); };
    Play({{0.0, down}, {1 / 60.0, up}, {4 / 60.0, down}, {5 / 60.0, up}});
}

void Autopilot::Play(std::vector<TimedStep> steps) {
    PlayFrom(std::make_shared<const TimedGesture>(
                 TimedGesture{world_.time(), world_.frameCount(), std::move(steps)}),
             0);
}

void Autopilot::PlayFrom(const std::shared_ptr<const TimedGesture>& gesture, size_t next) {
    Input& input = world_.input();
    const double now = world_.time();
    // Never slower than a step a frame, so that a gesture ends while the game's clock is held.
    const auto frames = static_cast<size_t>(world_.frameCount() - gesture->frame);
    for (; next < gesture->steps.size(); ++next) {
        const double at = gesture->begun + gesture->steps[next].at;
        if (at > now + 1e-6 && next > frames) break;
        gesture->steps[next].act(input, std::max(0.0, now - at));
    }
    if (next < gesture->steps.size()) {
        gesture_.push_front([this, gesture, next](Input&) { PlayFrom(gesture, next); });
    }
}

void Autopilot::ClickObject(const std::string& name) {
    GameObject* object = world_.Find(name);
    if (!object) return;
    glm::vec2 screen =
        engine::Canvas::DesignToScreen(world_, engine::Canvas::DesignPosition(object->transform()));
    world_.input().PointerDown(screen);
    gesture_.push_back([screen](Input& input) { input.PointerUp(screen); });
}

void Autopilot::CloseAdvertisement() {
    auto* ads = world_.FindService<engine::AdClient>();
    if (!ads || !ads->ShownInterstitial() || !gesture_.empty()) return;
    glm::vec2 centre = glm::vec2(world_.screenWidth, world_.screenHeight) * 0.5f;
    world_.input().PointerDown(centre);
    gesture_.push_back([centre](Input& input) { input.PointerUp(centre); });
}

void Autopilot::ReleaseAll() {
    for (Key key : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Space}) world_.input().SetKey(key, false);
}
