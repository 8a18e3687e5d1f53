/*
 * Draws a spinning solid with one of its axes as a tube, and on request turns the solid about that
 * axis. triggerRotation sets the number of steps and starts the count axesangle; drawFrame then
 * spins, advances the count, eases the angle and folds the finished turn into spin.rotation.
 * Because the solid is translucent, drawFrame splits the axis where it meets the surface and draws
 * pieces and faces from far to near.
 */
#include "book/gl/AxesDemo.h"

#include "platform/core/Log.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {

constexpr float kTubeRadius = 0.07f;
constexpr int kRimSteps = 10;

} // namespace

AxesDemo::AxesDemo(const Rect& frame, bool oldDevice, Environment environment, std::shared_ptr<SolidDrawCalls> calls)
    : SolidDemoView(GLDemoClass::axesDemo(), frame, std::move(environment), std::move(calls))
{
    solid.initGeometry(); // the arrays, and the tetrahedron
    setType(AxesSolids::Cube, demoClass().picture);
    solid.inited = inited = true;
    spin.sx = spin.sy = 0;
    spin.damp = 0.95f;
    spin.rotation = glm::mat4(1.0f);
    solid.axtype = AxesSolids::VertexAxes;
    axesangle = 0;
    maxincr = 200;
    olddevice = oldDevice;
}

bool AxesDemo::isOldDevice(const std::string& hardwareModel, bool tablet)
{
    return hardwareModel.starts_with("iPad1") || hardwareModel.starts_with("iPad2") || !tablet;
}

int AxesDemo::turnFrames(float angle)
{
    // A quarter turn, angle π/2, gives floor(78.5) = 78 frames.
    return static_cast<int>(std::floor(50.0 * static_cast<double>(angle)));
}

// The turn runs clockwise seen from the axis's tip: about z with phi = π/2 the first column is (0,
// -1, 0), so +x goes to -y. The axis is normalised here, so it may have any length but zero.
glm::mat4 AxesDemo::quaternionMatrix(glm::dvec3 axis, double phi)
{
    const glm::dvec3 n = glm::normalize(axis) * std::sin(phi / 2);
    const double x = n.x, y = n.y, z = n.z, w = std::cos(phi / 2);
    glm::mat4 q(0.0f);
    float* m = glm::value_ptr(q);
    m[0] = static_cast<float>(1 - 2 * (y * y + z * z));
    m[1] = static_cast<float>(2 * (x * y - z * w));
    m[2] = static_cast<float>(2 * (x * z + y * w));
    m[4] = static_cast<float>(2 * (x * y + z * w));
    m[5] = static_cast<float>(1 - 2 * (x * x + z * z));
    m[6] = static_cast<float>(2 * (y * z - x * w));
    m[8] = static_cast<float>(2 * (x * z - y * w));
    m[9] = static_cast<float>(2 * (y * z + x * w));
    m[10] = static_cast<float>(1 - 2 * (x * x + y * y));
    m[15] = 1;
    return q;
}

std::array<glm::vec3, 2> AxesDemo::tubeNormals(glm::vec3 d)
{
    // Either choice is perpendicular to d. The second is needed for d.z = 0, where the first would
    // vanish for d = (1, 0, 0).
    glm::vec3 u = d.z != 0 ? glm::vec3(0, d.z, -d.y) : glm::vec3(-d.y, d.x, 0);
    u = glm::normalize(u);
    const glm::vec3 v(u.y * d.z - u.z * d.y, u.z * d.x - u.x * d.z, u.x * d.y - u.y * d.x);
    return { u, v };
}

void AxesDemo::setType(int type, const std::string& image)
{
    solid.setType(type);
    setPicture(image);
}

void AxesDemo::triggerRotation()
{
    // A request during a turn drops it: the solid goes back to `rotation`.
    maxincr = turnFrames(solid.current.angle);
    axesangle = 1;
    startAnimation();
}

void AxesDemo::startAnimation()
{
    logDebug("START ANIMATION");
    SolidDemoView::startAnimation();
}

void AxesDemo::freeArrays()
{
    solid.mesh.free();
}

void AxesDemo::drawFrame()
{
    // A turn keeps the link running whatever the spin.
    if (axesangle == 0 && spin.stopped())
        stopAnimation(); // the frame is still drawn
    // val 0.55 gives 0, 0.75 gives one half, and 0.95 or more gives 1.
    sval = std::clamp((val - 0.55f) / 0.4f, 0.0f, 1.0f);
    // Frames a slow render skipped: their spin and their part of the turn.
    for (int frame = 1; frame < framesElapsed(); ++frame) {
        spin.turn();
        spin.decay();
    }
    // With three frames elapsed, step 10 becomes 12. The cap keeps the count from passing the end,
    // where the cosine below would swing the solid back.
    if (axesangle >= 1)
        axesangle = std::min(axesangle + framesElapsed() - 1, std::max(maxincr, 1));
    spin.turn();

    // The axis from its far end to its near end, as the spun solid shows it.
    const AxesSolids::Axis& a = solid.current;
    // A turn about the axis leaves the axis in place, so the spin alone decides which end is far.
    // The zero w keeps out any translation.
    const float z = (spin.rotation * glm::vec4(a.outer, 0)).z;
    if (z < 0)
        curax = { a.outer, a.nearSurface, a.farSurface, -a.outer };
    else
        curax = { -a.outer, a.farSurface, a.nearSurface, a.outer };
    spin.decay();

    if (!prepareFrame()) {
        // Nothing drawn, but the turn still runs its course.
        if (axesangle >= 1 && ++axesangle > maxincr)
            axesangle = 0;
        return;
    }
    glm::mat4 modelView = SolidSpin::modelView(spin.rotation);
    if (axesangle >= 1) {
        const double k = axesangle, n = std::max(maxincr, 1);
        // Eases in and out: half way, at k = n/2, phi is half the angle, and at k = n it is the
        // whole.
        const double phi = static_cast<double>(a.angle) * (1 - std::cos(std::numbers::pi * k / n)) / 2;
        const glm::mat4 q = quaternionMatrix(glm::dvec3(a.outer), phi);
        if (axesangle >= maxincr) {
            // Multiplied on the right, the turn acts before the spin, in the solid's own
            // coordinates. Storing it keeps the next frame, with no turn left to add, from falling
            // back to the old pose.
            spin.rotation = spin.rotation * q;
            modelView = SolidSpin::modelView(spin.rotation);
            axesangle = 0;
        } else {
            modelView = modelView * q;
            ++axesangle;
        }
    }
    setMatrix("Modelview", modelView);

    setInt("rendertype", 0);
    setFloat("v", sval);
    setFloat("edges", 1);
    setShift(glm::vec3(0));
    setFloat("alp", 1);
    setInt("type", solid.type);
    setVec4("tint", solid.tint);
    setFloat("diameter", 3);
    setInt("Texture", 0);
    feed(solid.mesh);

    // Far outside the solid, near outside, the back faces, the part inside
    // (seen through the translucent front), the front faces.
    drawLine3D(curax[0], curax[1], solid.axisColour);
    drawLine3D(curax[2], curax[3], solid.axisColour);
    drawSolid(GL_FRONT);
    drawLine3D(curax[1], curax[2], solid.axisColour);
    drawSolid(GL_BACK);
    present();
}

// drawLine3D leaves its own tint and the Position attribute pointing at the tube, so both are set
// again before the solid is drawn.
void AxesDemo::drawSolid(GLenum cull)
{
    setVec4("tint", solid.tint);
    feed(solid.mesh);
    drawTriangles(solid.mesh, cull);
}

void AxesDemo::putRim(size_t& at, glm::vec3 centre, glm::vec3 u, glm::vec3 v, double alpha)
{
    const glm::vec3 p = centre + kTubeRadius * (static_cast<float>(std::sin(alpha)) * u +
                                                static_cast<float>(std::cos(alpha)) * v);
    solid.linegrid[at++] = p.x;
    solid.linegrid[at++] = p.y;
    solid.linegrid[at++] = p.z;
}

void AxesDemo::drawLine3D(glm::vec3 p1, glm::vec3 p2, glm::vec4 colour)
{
    // putRim writes without a check, so a short array draws nothing. The side alone takes 22
    // points, 66 floats.
    if (solid.linegrid.size() < AxesSolids::kLineGridCapacity)
        return;
    setVec3("point1", p1);
    setVec3("point2", p2);
    setVec4("tint", colour);
    const glm::vec3 along = p2 - p1;
    if (glm::dot(along, along) <= 0)
        return;
    const auto [u, v] = tubeNormals(glm::normalize(along));
    setInt("rendertype", olddevice ? 2 : 1);
    calls().attribArray(m_positionSlot, "Position", 3, solid.linegrid.data());
    calls().cullFace(GL_FRONT);
    const double step = std::numbers::pi / 5;

    // The side: a ten-sided prism, closed by repeating its first edge.
    size_t at = 0;
    for (int k = 0; k <= kRimSteps; ++k) {
        putRim(at, p1, u, v, k * step);
        putRim(at, p2, u, v, k * step);
    }
    calls().drawArrays(GL_TRIANGLE_STRIP, 0, 2 * (kRimSteps + 1));

    // The caps, wound opposite ways.
    for (const auto& [centre, sign] : { std::pair { p1, 1.0 }, std::pair { p2, -1.0 } }) {
        at = 0;
        solid.linegrid[at++] = centre.x;
        solid.linegrid[at++] = centre.y;
        solid.linegrid[at++] = centre.z;
        // Eleven rim points from k = 1, the last repeating the first to close the fan; with the
        // centre that makes the 12 vertices drawn.
        for (int k = 1; k <= kRimSteps + 1; ++k)
            putRim(at, centre, u, v, sign * k * step);
        calls().drawArrays(GL_TRIANGLE_FAN, 0, kRimSteps + 2);
    }
    // drawSolid relies on this, as it does not set the render type itself.
    setInt("rendertype", 0);
}

} // namespace rodozidi
