// The folding nets of the Platonic solids page: the cube's six squares or
// the icosahedron's twenty triangles, hinged on each other and folded by
// one value, centred on the origin and covered face by face with the whole
// picture, over a floor tiled with the same face. Faces are cut 7 x 7 once
// the net is more than half way up the slider, where the shading needs it.
// Plain geometry: the folding-net view draws it.
#pragma once

#include "book/gl/FaceRecord.h"
#include "book/gl/TexturedMesh.h"

#include <glm/vec3.hpp>

#include <vector>

namespace rodozidi {

class FoldingNets {
public:
    enum Solid { Icosahedron = 1, Cube = 2 };
    static constexpr int kNetPositionCapacity = 18000;
    static constexpr int kNetTexCoordCapacity = 12000;
    static constexpr int kFloorPositionCapacity = 3042;
    static constexpr int kFloorTexCoordCapacity = 2028;
    static constexpr float kCubeDiam = 1.9f;

    // What one slider value drives, each clamped to 0 .. 1.
    struct Ramps {
        float aval; // fold fraction
        float floor; // floor opacity
        float sval; // the shader's "v"
        float edges; // the outlines: up at the start, down at the end
    };
    static Ramps ramps(float val);
    // The hinge angle of `solid` at fold fraction `aval`: pi flat, the
    // dihedral angle closed.
    static double foldAngle(int solid, float aval);
    // The triangles' cut while the net is built at `val`.
    static int subdivision(float val) { return val > 0.5f ? 7 : 1; }

    // Allocates the four arrays while `inited` is clear, then rebuilds the
    // net of `type` at `val` (the floor stays).
    void initGeometry();
    // Build the net at `val`; the argument is not used.
    void initCubeHinged(double);
    void initIcoHinged(double);
    // Build the floor.
    void initCubeBack();
    void initIcoBack();

    int type { 0 };
    float val { 0 };
    float aval { 0 };
    float diam { kCubeDiam };
    // Moves the built net's mean point to the origin; the floor is drawn moved by it.
    glm::vec3 shift { 0 };
    bool inited { false };
    TexturedMesh net;
    TexturedMesh floor;
    // The faces of the last net, centred.
    std::vector<FaceRecord> faces;

private:
    FaceRecord cubeBase() const;
    static FaceRecord icoBase();
    // Moves the faces' mean point (closing points counted) to the origin and
    // keeps the move in `shift`.
    void centre();
};

} // namespace rodozidi
