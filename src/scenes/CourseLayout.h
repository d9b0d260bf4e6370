#pragma once

#include <filesystem>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

// The course as data: one segment per checkpoint, read from assets/course, turned into boxes to build.
struct CourseSegment {
    enum class Heading { Forward, Left, Right };
    Heading heading = Heading::Forward;
    float length = 10.0f;
    float width = 4.0f;
    float gap = 0.0f;
    // Metres of floor between the pad and the gap, to gather speed for the jump.
    float runUp = 0.0f;
    float rise = 0.0f;
    bool rails = false;
    // Seconds between obstacle balls released at the top of the slope; 0 for none.
    float obstaclePeriod = 0.0f;
};

struct CourseLayout {
    float startWidth = 6.0f;
    std::vector<CourseSegment> segments;

    // Throws std::runtime_error naming the file and what is wrong.
    static CourseLayout Load(const std::filesystem::path& file);
    static CourseLayout Parse(const std::string& json, const std::string& source);
    static std::filesystem::path DefaultFile();
};

// One box of the built course. Its object stands at `position` with `eulerDegrees`; the box spans `size`
// (x across, y up, z along the way) below the object's origin for floors and pads (their top is the origin).
struct CoursePiece {
    enum class Kind { Floor, Rail, CheckPointPad, RemovalPad, Spawner };
    Kind kind = Kind::Floor;
    std::string name;
    glm::vec3 position{0.0f};
    glm::vec3 eulerDegrees{0.0f};
    glm::vec3 size{1.0f};
    int checkpoint = -1;  // pads: the checkpoint number; other pieces: the segment they belong to
    float obstaclePeriod = 0.0f;
};

constexpr float kCourseFloorThickness = 0.5f;

// Lays the segments out from checkpoint 0 at the origin: pads are squares at the joints, slopes are tilted
// floors, a gap may follow a run-up floor, obstacle slopes start with a removal strip at their foot and a
// spawner above their top.
std::vector<CoursePiece> BuildCoursePieces(const CourseLayout& layout);
