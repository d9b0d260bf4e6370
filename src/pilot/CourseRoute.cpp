/*
 * Turns placed scene objects into a chain of points from pad to pad, reading object transforms and
 * mesh sizes and changing nothing in the world. Each segment adds its floor's start and end and
 * the next pad, with a point before them when it has a run-up. A segment measures its gap from the
 * last point already in the route, so segments are built strictly in order.
 */
#include "pilot/CourseRoute.h"

#include <glm/geometric.hpp>
#include <string>

#include "course/CheckPoint.h"
#include "platform/render/MeshFilter.h"

namespace {

engine::GameObject* Pad(engine::World& world, int n) {
    engine::GameObject* checkpoint = world.Find(CheckPoint::GOAL_NAME + std::to_string(n));
    if (!checkpoint) return nullptr;
    engine::Transform* pad = checkpoint->transform().Find("CheckPoint");
    return pad ? &pad->gameObject() : nullptr;
}

// Mesh size times world scale, measured along the object's own axes before rotation, so z is a
// floor's length however it is turned. Without a mesh it counts as a unit cube.
glm::vec3 Size(engine::GameObject& object) {
    auto* filter = object.GetComponent<engine::MeshFilter>();
    return filter && filter->mesh ? filter->mesh->size * object.transform().lossyScale() : glm::vec3(1.0f);
}

}  // namespace

std::vector<RoutePoint> CourseRoute::Read(engine::World& world, int from, int count) {
    std::vector<RoutePoint> route;
    engine::GameObject* start = Pad(world, from);
    if (!start) return route;
    RoutePoint first;
    first.position = start->transform().position();
    first.width = Size(*start).x;
    route.push_back(first);
    for (int n = from + 1; n <= std::min(from + count, CheckPoint::NUMBER); ++n) {
        engine::GameObject* floor = world.Find("Segment_" + std::to_string(n) + "_Floor");
        engine::GameObject* pad = Pad(world, n);
        // Checked before anything is added, so the route ends with a whole segment and the pad of
        // n - 1 is known to exist below.
        if (!floor || !pad) break;
        glm::vec3 size = Size(*floor);
        glm::vec3 along = floor->transform().rotation() * glm::vec3(0, 0, 1);
        glm::vec3 middle = floor->transform().position();
        glm::vec3 a = middle - along * (size.z / 2.0f);
        glm::vec3 b = middle + along * (size.z / 2.0f);
        // With a catch strip the floor begins at the strip's near edge, so the gap is measured up
        // to there.
        if (engine::GameObject* strip = world.Find("Segment_" + std::to_string(n) + "_Catch")) {
            a = strip->transform().position() - along * (Size(*strip).z / 2.0f);
        }
        glm::vec3 flat = glm::normalize(glm::vec3(along.x, 0.0f, along.z));
        // A reference into the route: it must be read before the next push_back, which may move
        // the points.
        const RoutePoint& previous = route.back();
        float padHalf = Size(*Pad(world, n - 1)).x / 2.0f;
        glm::vec3 edge = previous.position + flat * padHalf;
        if (engine::GameObject* runUp = world.Find("Segment_" + std::to_string(n) + "_RunUp")) {
            edge = runUp->transform().position() + flat * (Size(*runUp).z / 2.0f);
            RoutePoint onRunUp;
            onRunUp.position = edge;
            onRunUp.width = size.x;
            route.push_back(onRunUp);
        }
        RoutePoint onFloor;
        onFloor.position = a;
        onFloor.width = size.x;
        // Horizontal distance only; height differences don't count. With a pad at z 0 and width 3
        // the edge is at z 1.5: a floor from z 4 gives a gap of 2.5, one from z 1.6 gives 0.1,
        // which is no gap.
        onFloor.gapLength = glm::length(glm::vec3(a.x - edge.x, 0.0f, a.z - edge.z));
        onFloor.gapBefore = onFloor.gapLength > 0.2f;
        onFloor.takeOff = edge;
        route.push_back(onFloor);
        RoutePoint end;
        end.position = b;
        end.width = size.x;
        end.rise = b.y - a.y;
        route.push_back(end);
        RoutePoint next;
        next.position = pad->transform().position();
        next.width = Size(*pad).x;
        route.push_back(next);
    }
    return route;
}
