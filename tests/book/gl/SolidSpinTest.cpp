// The finger spin of the solid demos and their camera.
#include "book/gl/SolidSpin.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

using namespace rodozidi;

namespace {

// Where the solid's front (model +z) points after the spin.
glm::vec3 front(const SolidSpin& s)
{
    return glm::vec3(s.rotation * glm::vec4(0, 0, 1, 0));
}

} // namespace

TEST(SolidSpin, DragSetsSpeedsThatTurnTheSolidWithTheFinger)
{
    struct Case {
        const char* name;
        Point to;
        float sx, sy;
        glm::vec3 frontMoves; // screen x right, y up, as GL sees it
    };
    const Case cases[] = {
        { "right", { 110, 50 }, 0, -2, { 1, 0, 0 } },
        { "left", { 90, 50 }, 0, 2, { -1, 0, 0 } },
        // View y grows downwards; a drag down turns the front down.
        { "down", { 100, 60 }, -2, 0, { 0, -1, 0 } },
        { "up", { 100, 40 }, 2, 0, { 0, 1, 0 } },
        { "still", { 100, 50 }, 0, 0, { 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidSpin s;
        s.sx = s.sy = 7; // replaced, not added to
        s.dragged({ 100, 50 }, c.to);
        EXPECT_FLOAT_EQ(s.sx, c.sx);
        EXPECT_FLOAT_EQ(s.sy, c.sy);
        s.turn();
        const glm::vec3 f = front(s);
        EXPECT_NEAR(glm::dot(f, c.frontMoves), std::sin(glm::radians(2.0f)) * glm::length(c.frontMoves), 1e-5);
        EXPECT_EQ(s.stopped(), c.sx == 0 && c.sy == 0);
    }
}

TEST(SolidSpin, SpinDecaysUntilTheStopThreshold)
{
    // A drag of 10 points to the right: 2 degrees, then 1.9, 1.805, ...
    SolidSpin s;
    s.damp = 0.95f;
    s.dragged({ 0, 0 }, { 10, 0 });
    float turned = 0;
    int frame = 0;
    float expected = 2;
    while (!s.stopped()) {
        ++frame;
        const float before = std::atan2(front(s).x, front(s).z);
        EXPECT_NEAR(-s.sy, expected, 1e-4);
        s.turn();
        turned += std::atan2(front(s).x, front(s).z) - before;
        s.decay();
        expected *= 0.95f;
        ASSERT_LT(frame, 1000);
    }
    // The 105th frame finds the speed below the threshold (and still turns).
    EXPECT_EQ(frame + 1, 105);
    EXPECT_NEAR(glm::degrees(turned), 2 * (1 - std::pow(0.95, 104)) / 0.05, 0.01);

    // Undamped, the speed stays.
    SolidSpin steady;
    steady.damp = 1;
    steady.dragged({ 0, 0 }, { 1, 0 });
    for (int i = 0; i < 500; ++i)
        steady.decay();
    EXPECT_FLOAT_EQ(steady.sy, -0.2f);
    // Damp 0 leaves one more turn, then nothing.
    steady.damp = 0;
    steady.decay();
    EXPECT_TRUE(steady.stopped());
}

TEST(SolidSpin, FrustumAndModelView)
{
    // 200 x 100 points: x spans -2..2 and y -1..1 at the near plane, 5 away.
    const glm::mat4 p = SolidSpin::projection({ 200, 100 });
    struct Case {
        glm::vec3 eye;
        glm::vec3 ndc;
    };
    for (const Case c : { Case { { 2, 1, -5 }, { 1, 1, -1 } }, Case { { -2, -1, -5 }, { -1, -1, -1 } },
                          Case { { 8, 4, -20 }, { 1, 1, 1 } }, Case { { 0, 0, -12 }, { 0, 0, 0.555556f } } }) {
        const glm::vec4 clip = p * glm::vec4(c.eye, 1);
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        EXPECT_NEAR(ndc.x, c.ndc.x, 1e-5);
        EXPECT_NEAR(ndc.y, c.ndc.y, 1e-5);
        EXPECT_NEAR(ndc.z, c.ndc.z, 1e-5);
    }
    // The solid sits 12 in front of the eye, turned by the rotation.
    const glm::mat4 r = glm::rotate(glm::mat4(1), 0.5f, glm::vec3(0, 1, 0));
    const glm::vec4 v = SolidSpin::modelView(r) * glm::vec4(1, 0, 0, 1);
    EXPECT_NEAR(v.x, std::cos(0.5f), 1e-6);
    EXPECT_NEAR(v.z, -12 - std::sin(0.5f), 1e-6);
}
