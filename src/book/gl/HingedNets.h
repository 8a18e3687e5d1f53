// The five Platonic solids as nets of regular polygons hanging on each other
// by edges, all hinges folded together by one value: flat at val <= 0.05,
// the closed solid from val 0.45 on. The folded faces are centred and cut
// into textured triangles, counter-clockwise seen from outside once closed.
// Plain geometry: the five-solid view draws the mesh.
#pragma once

#include "book/gl/FaceRecord.h"
#include "book/gl/TexturedMesh.h"

#include <vector>

namespace rodozidi {

class HingedNets {
public:
    enum Solid { Tetrahedron = 0, Icosahedron = 1, Cube = 2, Octahedron = 3, Dodecahedron = 4 };
    static constexpr int kPositionCapacity = 18000;
    static constexpr int kTexCoordCapacity = 12000;

    struct SolidTable {
        int corners;      // of each face
        double radius;    // circumradius of the base face
        double delta;     // pi minus the closed hinge angle
        int faces;
        int triangles;
    };
    static const SolidTable& table(int type);

    // Allocates the mesh while `inited` is clear, then builds the net of `type`
    // at `val`; another type builds nothing.
    void initGeometry();
    // Each rebuilds the whole mesh from `val`; the argument is not used.
    void initTetraHinged(double);
    void initIcoHinged(double);
    void initCubeHinged(double);
    void initOctaHinged(double);
    void initDodeHinged(double);
    // Centres the faces and meshes the triangular ones.
    void createData(std::vector<FaceRecord>& faces);

    // The faces of `solid` folded at `val`, before centring; stores `aval`.
    std::vector<FaceRecord> foldedFaces(int solid);

    int type { Tetrahedron };
    float val { 0 };
    // The fold amount of the last rebuild, 0 flat to 1 closed.
    float aval { 0 };
    // Set by the view once its first geometry exists.
    bool inited { false };
    TexturedMesh mesh;

private:
    // Subtracts the mean of all ring points (closing points included).
    static void centre(std::vector<FaceRecord>& faces);
    // Stores `aval` from `val` and gives the hinge angle of `solid`.
    double foldAngle(int solid);
};

} // namespace rodozidi
