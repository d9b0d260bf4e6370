#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Frustum.h"

using engine::Frustum;

namespace {

// A camera at the origin looking along +z, 90° high, square, 1 to 100 m.
Frustum Ahead() {
    glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, 100.0f);
    glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    return Frustum(projection * view);
}

struct Case {
    const char* what;
    glm::vec3 centre;
    float radius;
    bool seen;
};

}  // namespace

TEST(Frustum, KeepsWhatCanShowAndDropsWhatCannot) {
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, 0.5f, true},
        {"behind the camera", {0, 0, -10}, 0.5f, false},
        {"behind, but reaching past the near plane", {0, 0, -0.5f}, 2.0f, true},
        {"beyond the far plane", {0, 0, 102}, 1.0f, false},
        {"straddling the far plane", {0, 0, 100.5f}, 1.0f, true},
        // At z 10 the view spans x −10 … 10: an edge plane is at 45°, so 1 m off it is √2/2 m away.
        {"just outside the left edge", {-11, 0, 10}, 0.6f, false},
        {"touching the left edge", {-11, 0, 10}, 0.8f, true},
        {"outside the top edge", {0, 12, 10}, 1.0f, false},
        {"outside the right edge", {12, 0, 10}, 1.0f, false},
        {"below the bottom edge", {0, -12, 10}, 1.0f, false},
    };
    Frustum frustum = Ahead();
    for (const Case& c : cases) EXPECT_EQ(frustum.MayContain(c.centre, c.radius), c.seen) << c.what;
}
