// One lattice description per plane group for the pattern-book plates: the
// cell, its tilt, and the symmetry elements of each class as representatives
// in the cell. Both the plate pictures (drawn at build time) and the
// annotation triples (made when a plate opens) come from here, so the marks
// sit on the picture's symmetry elements by construction. Standard library only.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace rodozidi::sampler {

struct Vec2 {
    double x { 0 };
    double y { 0 };
};

// x' = a x + c y + tx, y' = b x + d y + ty, in plate units relative to the lattice origin.
struct PlateMap {
    double a { 1 }, b { 0 }, c { 0 }, d { 1 }, tx { 0 }, ty { 0 };
    Vec2 apply(Vec2 p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }
    // This map after `first`.
    PlateMap after(const PlateMap& first) const;
};

enum class ElementKind { Rotation = 1, Mirror = 2, Glide = 3 };

// A representative in cell fractions (of the conventional cell); lines run
// at `angle` degrees from the cell's first edge.
struct Representative {
    double u { 0 };
    double v { 0 };
    double angle { 0 };
};

struct ClassSpec {
    ElementKind kind;
    const char* name;     // rotation order, or "_" for lines
    std::array<float, 3> colour;
    int count;            // elements listed on the plate
    std::vector<Representative> reps;
    // The pattern book's first element of the class (a triple): the listed
    // element nearest to it comes first.
    std::array<double, 3> first;
    // Lines of another class of which the pattern book lists one here too
    // (a true symmetry all the same).
    std::vector<Representative> borrowed {};
};

struct GroupSpec {
    const char* infix;    // key infix of the group's texts, "P31m"
    const char* plate;    // bundle name of the plate picture
    double tilt;          // degrees of the first cell edge from the plate's X axis
    double ratio;         // second edge length over the first
    double cellAngle;     // degrees between the edges
    bool centred;         // the cell centre is a lattice point too
    // The first edge's length in plate units, fitted so that every class
    // has an element at the pattern book's first one; 0 where the book's
    // first elements fit no lattice: the densest cell that holds the counts.
    double size;
    std::vector<ClassSpec> classes;
};

// Lines listed on a plate pass this close to the plate's origin.
inline constexpr double kLineReach = 1.32;

// The 17 groups in plate order (P1, P2, Pm, Pg, Cm, Pmm, Pmg, Pgg, Cmm, P4,
// P4m, P4g, P3, P3m1, P31m, P6, P6m).
const std::vector<GroupSpec>& samplerGroups();

struct AnnotationClass {
    ElementKind kind;
    std::string name;
    std::array<float, 3> colour;
    std::vector<double> triples; // 3 per element, largest magnitude 4
};

// A group's lattice placed on the plate, with the maps of the group (one per
// coset of the lattice) and the annotation classes.
struct PlateDescription {
    Vec2 origin;          // plate point of the lattice origin
    Vec2 first, second;   // primitive lattice vectors, plate units
    std::vector<PlateMap> maps;
    std::vector<AnnotationClass> classes;
    bool closed { true }; // the representatives generate a wallpaper group
};

// Cached; plate 0 to 16.
const PlateDescription& plateDescription(int plate);

// Reduces a map's translation into the lattice cell, so equal cosets compare equal.
PlateMap reduceModLattice(const PlateMap& m, Vec2 first, Vec2 second);
bool sameMap(const PlateMap& x, const PlateMap& y);

// The plane map of one element (rotation by 360/order about a point, or a
// reflection, with a glide of half the shortest lattice step along a glide line),
// in lattice-origin coordinates.
PlateMap elementMap(ElementKind kind, int order, Vec2 point, double angleRadians, Vec2 first, Vec2 second);

} // namespace rodozidi::sampler
