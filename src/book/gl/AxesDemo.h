// The axes page's demo: a Platonic solid, translucent and tinted, pierced
// by one of its rotation axes drawn as a lit tube. A drag spins the solid;
// a turn request turns it about the axis by the axis's angle, easing in and
// out over 50 frames a radian, so that it comes to rest on itself.
#pragma once

#include "book/gl/AxesSolids.h"
#include "book/gl/SolidDemoView.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <string>

namespace rodozidi {

class AxesDemo final : public SolidDemoView {
public:
    // `oldDevice`: tubes take the plain shading (see isOldDevice).
    AxesDemo(const Rect& frame, bool oldDevice, Environment environment = {},
             std::shared_ptr<SolidDrawCalls> calls = nullptr);

    // Old devices: tablets whose model identifier begins with "iPad1" or
    // "iPad2", and every device that is not a tablet.
    static bool isOldDevice(const std::string& hardwareModel, bool tablet);
    // Frames of a turn by `angle` radians: 50 a radian, rounded down.
    static int turnFrames(float angle);
    // The turn matrix of the unit quaternion (n sin(phi/2), cos(phi/2)) as
    // the matrix facility lays it out: turns column vectors by -phi about n.
    static glm::mat4 quaternionMatrix(glm::dvec3 axis, double phi);
    // The tube's two normals for a segment along `direction` (unit).
    static std::array<glm::vec3, 2> tubeNormals(glm::vec3 direction);

    // The solid (0 tetrahedron, 1 icosahedron, 2 cube, 3 octahedron,
    // 4 dodecahedron) with its tint, mesh and axes; loads the picture. Does not draw.
    void setType(int type, const std::string& image);
    int type() const { return solid.type; }
    void initGeometry() { solid.initGeometry(); }
    // The current axis from family 0 (vertices), 1 (edges) or 2 (faces).
    void setAxes(int family) { solid.setAxes(family); }
    // Stores the family; the next choice of solid applies it.
    void setAxtype(int family) { solid.setAxtype(family); }
    int axtype() const { return solid.axtype; }
    void setVal(float value) { val = value; }
    void setDamp(float value) { spin.damp = value; }
    // Starts (or restarts) a turn about the current axis.
    void triggerRotation();
    void startAnimation() override;

    bool olddevice { false };
    // Frames N of the running turn, and its step k (0: no turn runs).
    int maxincr { 200 };
    int axesangle { 0 };
    // The drawn axis from its far end to its near end.
    std::array<glm::vec3, 4> curax {};
    float sval { 0 };
    AxesSolids solid;

protected:
    void drawFrame() override;
    void freeArrays() override;

private:
    // One axis segment as a ten-sided tube with caps, in `colour`.
    void drawLine3D(glm::vec3 p1, glm::vec3 p2, glm::vec4 colour);
    void drawSolid(GLenum cull);
    void putRim(size_t& at, glm::vec3 centre, glm::vec3 u, glm::vec3 v, double alpha);
};

} // namespace rodozidi
