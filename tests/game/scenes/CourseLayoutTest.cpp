/*
 * Checks the path from course description to geometry: CourseLayout reads JSON into segments, and
 * BuildCoursePieces turns these into placed pieces. The first test holds the shipped course to its
 * general rules, the second works out positions for a small layout by hand, and the third checks
 * the error messages for bad input.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "scenes/CourseLayout.h"

namespace {

// Keeps the order of the pieces, so that index n can be compared with checkpoint n.
std::vector<CoursePiece> Pads(const std::vector<CoursePiece>& pieces) {
    std::vector<CoursePiece> pads;
    for (const auto& p : pieces) {
        if (p.kind == CoursePiece::Kind::CheckPointPad) pads.push_back(p);
    }
    return pads;
}

}  // namespace

TEST(CourseLayout, TheCourseHasEveryCheckpointInOrderAndMovesAwayFromTheStart) {
    CourseLayout layout = CourseLayout::Load(CourseLayout::DefaultFile());
    ASSERT_EQ(layout.segments.size(), 26u);
    auto pieces = BuildCoursePieces(layout);
    auto pads = Pads(pieces);
    // One pad ends each of the 26 segments, and the starting pad makes 27.
    ASSERT_EQ(pads.size(), 27u);
    for (int n = 0; n < 27; ++n) {
        EXPECT_EQ(pads[n].name, "CheckPoint_" + std::to_string(n));
        if (n > 0) {
            // The course advances towards negative z. Equality is allowed because a segment to the
            // side leaves z unchanged.
            EXPECT_LE(pads[n].position.z, pads[n - 1].position.z) << n;
        }
    }
    EXPECT_EQ(pads[0].position, glm::vec3(0.0f));
    int gaps = 0, slopesWithBalls = 0, rails = 0;
    for (const auto& s : layout.segments) {
        // Each comparison adds 1 when true, so these are counts of segments.
        gaps += s.gap > 0.0f;
        slopesWithBalls += s.obstaclePeriod > 0.0f;
        rails += s.rails;
    }
    EXPECT_GE(gaps, 3);
    EXPECT_GE(slopesWithBalls, 1);
    EXPECT_GE(rails, 1);
    // Every slope with balls has the strip that removes them and a spawner.
    auto count = [&](CoursePiece::Kind kind) {
        return std::count_if(pieces.begin(), pieces.end(),
                             [&](const CoursePiece& p) { return p.kind == kind; });
    };
    EXPECT_EQ(count(CoursePiece::Kind::RemovalPad), slopesWithBalls);
    EXPECT_EQ(count(CoursePiece::Kind::Spawner), slopesWithBalls);
}

TEST(CourseLayout, SegmentsJoinPadsEdgeToEdge) {
    CourseLayout layout = CourseLayout::Parse(
        R"({"start_width": 4, "segments": [{"length": 10, "width": 4, "rise": 2},
                                           {"heading": "left", "length": 6, "width": 2, "gap": 1.5}]})",
        "test");
    auto pieces = BuildCoursePieces(layout);
    auto pads = Pads(pieces);
    ASSERT_EQ(pads.size(), 3u);
    // Pad 0 is 4 m square: the slope runs from z -2 to z -12 and climbs 2 m; pad 1 follows at its top.
    EXPECT_NEAR(pads[1].position.z, -14.0f, 1e-4);
    // Pad 1 is 4 m deep and begins at z -12, so its centre lies 2 m further, at -14.
    EXPECT_NEAR(pads[1].position.y, 2.0f, 1e-4);
    // Then 1.5 m of nothing and 6 m along +x.
    EXPECT_NEAR(pads[2].position.x, 2.0f + 1.5f + 6.0f + 1.5f, 1e-4);
    // A turn to the left moves the course along x only, so pad 2 keeps the z of pad 1.
    EXPECT_NEAR(pads[2].position.z, -14.0f, 1e-4);
    const auto& slope = pieces[1];
    EXPECT_EQ(slope.kind, CoursePiece::Kind::Floor);
    // The length is measured along the ground: atan(2 / 10) is 11.3099 degrees. Taken along the
    // slope it would be asin(0.2), about 11.54.
    EXPECT_NEAR(slope.eulerDegrees.x, -11.3099f, 1e-3);
}

TEST(CourseLayout, BadFilesSayWhatIsWrong) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {"{", "test: not JSON"},
        {R"({"segments": []})", "test: no segments"},
        {R"({"segments": [{"heading": "back"}]})", "segment 1: heading 'back'"},
        {R"({"segments": [{"length": 0}]})", "segment 1: length must be above 0"},
        {R"({"segments": [{"obstacles": {"period": 3}}]})", "segment 1: obstacles need a slope up"},
    };
    // Segments are numbered from 1 in the messages. The text only has to occur somewhere in the
    // message, and ADD_FAILURE is reached only when Parse accepts the input.
    for (const auto& c : cases) {
        try {
            CourseLayout::Parse(c.json, "test");
            ADD_FAILURE() << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}
