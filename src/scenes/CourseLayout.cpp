/*
 * Turns a JSON course description into a flat list of placed pieces. Load reads the file and Parse
 * checks it, throwing std::runtime_error with the source and, for a bad value, the segment number.
 * BuildCoursePieces then walks the segments from the origin, carrying the centre and half size of
 * the last checkpoint pad, and lays each segment from that pad's edge to the next pad. It relies
 * on Parse having refused an empty segment list.
 */
#include "scenes/CourseLayout.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/AssetDir.h"
#include "platform/core/ReadFile.h"

namespace {

// 16 * 2^20 = 16,777,216 bytes, the limit handed to ReadFile.
constexpr size_t kMaxFileBytes = size_t{16} << 20;

constexpr float kMinPadSize = 3.0f;
constexpr float kRemovalStrip = 1.5f;
constexpr float kRailHeight = 0.4f;
constexpr float kRailThickness = 0.2f;
constexpr float kSpawnerHeight = 3.0f;

// Headings are fixed world directions, not turns relative to the segment before: two segments
// marked left in a row run on in a straight line along +x. Yaw must agree with this table, or
// pieces would be turned away from the line they are placed on.
glm::vec3 Direction(CourseSegment::Heading heading) {
    switch (heading) {
        case CourseSegment::Heading::Left:
            return {1, 0, 0};
        case CourseSegment::Heading::Right:
            return {-1, 0, 0};
        default:
            return {0, 0, -1};
    }
}

// Turns local +z (along the way) into the heading.
float Yaw(CourseSegment::Heading heading) {
    switch (heading) {
        case CourseSegment::Heading::Left:
            return 90.0f;
        case CourseSegment::Heading::Right:
            return -90.0f;
        default:
            return 180.0f;
    }
}

CourseSegment::Heading ParseHeading(const std::string& text, const std::string& where) {
    if (text == "forward") return CourseSegment::Heading::Forward;
    if (text == "left") return CourseSegment::Heading::Left;
    if (text == "right") return CourseSegment::Heading::Right;
    throw std::runtime_error(where + ": heading '" + text + "' is not forward, left or right");
}

float Positive(const nlohmann::json& segment, const char* key, float fallback, const std::string& where) {
    float value = segment.value(key, fallback);
    // Written as a negated comparison so that a NaN is refused too.
    if (!(value > 0.0f)) throw std::runtime_error(where + ": " + key + " must be above 0");
    return value;
}

}  // namespace

CourseLayout CourseLayout::Parse(const std::string& json, const std::string& source) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(source + ": not JSON: " + e.what());
    }
    CourseLayout layout;
    try {
        layout.startWidth = doc.value("start_width", layout.startWidth);
        // A missing segments key throws here and is reported by the handler below with the source
        // name.
        const auto& segments = doc.at("segments");
        for (size_t i = 0; i < segments.size(); ++i) {
            const auto& s = segments[i];
            std::string where = source + ": segment " + std::to_string(i + 1);
            CourseSegment segment;
            segment.heading = ParseHeading(s.value("heading", std::string("forward")), where);
            segment.length = Positive(s, "length", segment.length, where);
            segment.width = Positive(s, "width", segment.width, where);
            segment.gap = s.value("gap", 0.0f);
            segment.runUp = s.value("run_up", 0.0f);
            segment.rise = s.value("rise", 0.0f);
            segment.rails = s.value("rails", false);
            if (s.contains("obstacles")) {
                // The fallback of 0 fails the check in Positive, which makes period required once
                // obstacles is present. The other lengths fall back to the segment's own defaults.
                segment.obstaclePeriod = Positive(s["obstacles"], "period", 0.0f, where + " obstacles");
                if (segment.rise <= 0.0f)
                    throw std::runtime_error(where + ": obstacles need a slope up (rise > 0)");
            }
            if (segment.gap < 0.0f) throw std::runtime_error(where + ": gap must not be negative");
            // A run-up is the floor before a jump, so run_up 4 with gap 0 is refused, while gap 2
            // without a run-up is accepted.
            if (segment.runUp < 0.0f || (segment.runUp > 0.0f && segment.gap <= 0.0f))
                throw std::runtime_error(where + ": run_up must be above 0 and lead to a gap");
            layout.segments.push_back(segment);
        }
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(source + ": " + e.what());
    }
    if (layout.segments.empty()) throw std::runtime_error(source + ": no segments");
    return layout;
}

CourseLayout CourseLayout::Load(const std::filesystem::path& file) {
    std::string text;
    if (auto problem = engine::ReadFile(file.string(), kMaxFileBytes, text)) {
        throw std::runtime_error("cannot read course file " + file.string() + " (" + *problem + ")");
    }
    return Parse(text, file.string());
}

std::filesystem::path CourseLayout::DefaultFile() { return engine::AssetPath("course/course_01.json"); }

std::vector<CoursePiece> BuildCoursePieces(const CourseLayout& layout) {
    std::vector<CoursePiece> pieces;
    const auto& segments = layout.segments;
    // Pad n lies between segment n - 1 and segment n, counted from 0, and is a square as wide as
    // the wider of the two. Widths 4 and 6 give 6; widths 2 and 2 give the minimum of 3. The first
    // pad uses startWidth for its missing side, and the last uses the incoming width for both.
    auto padSize = [&](size_t n) {
        float in = n == 0 ? layout.startWidth : segments[n - 1].width;
        float out = n < segments.size() ? segments[n].width : in;
        return std::max({in, out, kMinPadSize});
    };
    // Pads are numbered from 0, so a course of three segments has CheckPoint_0 to CheckPoint_3.
    auto addPad = [&](size_t n, glm::vec3 center, CourseSegment::Heading heading) {
        float size = padSize(n);
        pieces.push_back({CoursePiece::Kind::CheckPointPad,
                          "CheckPoint_" + std::to_string(n),
                          center,
                          {0, Yaw(heading), 0},
                          {size, kCourseFloorThickness, size},
                          static_cast<int>(n)});
    };

    glm::vec3 padCenter(0.0f);
    addPad(0, padCenter, segments.front().heading);
    float padHalf = padSize(0) / 2.0f;
    for (size_t i = 0; i < segments.size(); ++i) {
        const CourseSegment& s = segments[i];
        int number = static_cast<int>(i + 1);
        glm::vec3 dir = Direction(s.heading);
        float yaw = Yaw(s.heading);
        // Point a moves along the course's centre line as pieces are laid. It starts at the pad's
        // edge in this segment's heading; as pads are square, the same half size holds for a turn
        // too.
        glm::vec3 a = padCenter + dir * padHalf;
        std::string stem = "Segment_" + std::to_string(number);
        if (s.runUp > 0.0f) {
            pieces.push_back({CoursePiece::Kind::Floor,
                              stem + "_RunUp",
                              a + dir * (s.runUp / 2.0f),
                              {0, yaw, 0},
                              {s.width, kCourseFloorThickness, s.runUp},
                              number});
            a += dir * s.runUp;
        }
        // The gap adds no piece; it only moves the start of what follows.
        a += dir * s.gap;
        if (s.obstaclePeriod > 0.0f) {
            // Balls that roll down the slope end on this strip and are removed there.
            pieces.push_back({CoursePiece::Kind::RemovalPad,
                              stem + "_Catch",
                              a + dir * (kRemovalStrip / 2.0f),
                              {0, yaw, 0},
                              {s.width, kCourseFloorThickness, kRemovalStrip},
                              number});
            // The strip comes on top of the segment's length, so a slope with obstacles takes up
            // 1.5 more along the ground.
            a += dir * kRemovalStrip;
        }
        // Length is measured along the ground and run along the slope. Length 4 and rise 3 give a
        // run of 5 and a pitch of about -36.9 degrees; the minus sign lifts the far end. The
        // height of b carries over to the next pad and all that follows it.
        glm::vec3 b = a + dir * s.length + glm::vec3(0, s.rise, 0);
        float run = glm::length(b - a);
        float pitch = -glm::degrees(std::atan2(s.rise, s.length));
        // A tilted floor pivots about the middle of its top edge line.
        pieces.push_back({CoursePiece::Kind::Floor,
                          stem + "_Floor",
                          (a + b) / 2.0f,
                          {pitch, yaw, 0},
                          {s.width, kCourseFloorThickness, run},
                          number});
        if (s.rails) {
            glm::vec3 across = glm::cross(glm::vec3(0, 1, 0), dir);
            for (int side : {-1, 1}) {
                // Half the rail's thickness is taken off each side, so its outer face is flush
                // with the floor's edge: at width 4 the rail's centre is 1.9 from the middle and
                // its outer face 2.0.
                glm::vec3 offset = across * (static_cast<float>(side) * (s.width - kRailThickness) / 2.0f);
                pieces.push_back({CoursePiece::Kind::Rail,
                                  stem + (side < 0 ? "_RailA" : "_RailB"),
                                  (a + b) / 2.0f + offset + glm::vec3(0, kRailHeight, 0),
                                  {pitch, yaw, 0},
                                  {kRailThickness, kRailHeight, run},
                                  number});
            }
        }
        // The spawner sits 1 before the top end of the slope and 3 above it, so its balls run down
        // towards the catch strip at the foot.
        if (s.obstaclePeriod > 0.0f) {
            pieces.push_back({CoursePiece::Kind::Spawner,
                              stem + "_Shooter",
                              b - dir * 1.0f + glm::vec3(0, kSpawnerHeight, 0),
                              {0, yaw, 0},
                              {1, 1, 1},
                              number,
                              s.obstaclePeriod});
        }
        // A pad faces the way the course leaves it; the last one keeps the heading of the segment
        // that reached it.
        CourseSegment::Heading next = i + 1 < segments.size() ? segments[i + 1].heading : s.heading;
        float size = padSize(i + 1);
        // The pad begins where the floor ends, continuing in this segment's direction. With pads
        // of size 4 and a flat forward segment of length 10 without a gap, the floor runs from z =
        // -2 to -12 and the next pad is centred at z = -14.
        padCenter = b + dir * (size / 2.0f);
        addPad(i + 1, padCenter, next);
        padHalf = size / 2.0f;
    }
    return pieces;
}
