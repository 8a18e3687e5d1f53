// Hyperbolic disc view: the twelve tilings of the Poincare disc offered for the
// groups with 3-, 4- and 6-fold centres, the Moebius map that a drag moves, and the
// re-centring that keeps the view centre in the tiling's central polygon.
#pragma once

#include "symmetry/SolidMeshes.h"

#include "platform/core/Geometry.h"

#include <array>
#include <complex>
#include <string>

namespace rodozidi {

struct HypVariant {
    int hypType; // 1 the p4 family (groups 9-11), 2 p6 (15, 16), 3 p3 (12-14)
    int hypVar; // 0 to 3
    const char* mask; // bundle image
    int n; // reference points around the disc centre
    int m; // rotation order at each reference point
    double x, y; // first reference point, disc coordinates
    // Rotation orders of the tiling's triangle, the disc centre's first (as in the
    // mask name), and which of the other two corners the reference points are.
    int orders[3];
    int referenceCorner; // 1 or 2
};

extern const std::array<HypVariant, 12> HypVariantTable;

// The row for a group's family and a variant, or nullptr outside groups 9 to 16.
const HypVariant* hypVariantFor(int group, int variant);

// The disc map M(w) = (A w + B) / (conj B w + conj A).
struct HypMap {
    double a { 1 }, b { 0 }, c { 0 }, d { 0 };

    std::complex<double> A() const { return { a, b }; }
    std::complex<double> B() const { return { c, d }; }
    std::complex<double> apply(std::complex<double> w) const;
    std::complex<double> applyInverse(std::complex<double> z) const;
    // |B / A|^2: how far from the tiling's centre the view centre looks.
    double centreMeasure() const;
    double normSquared() const { return a * a + b * b + c * c + d * d; }
};

// One disc frame as the Metal view receives it.
struct HypFrame {
    int hypType { 1 };
    float trafo[4] { 1, 0, 0, 0 };
    std::string mask;
    float sc { 1 };
    float shift { 0 };
    float shifty { 0 };
};

// What the disc view needs of its engine.
class HyperbolicHost {
public:
    virtual ~HyperbolicHost() = default;
    // The OpenGL ES engine loads the mask as a texture; Metal only passes the name.
    virtual void hypMaskLoaded(const std::string& name) = 0;
    // A drag step or its end wants a frame (the sphere view's frame driver).
    virtual void drawFrame() = 0;
    // The Metal disc pass: mode 2, the data, then present.
    virtual void presentHypFrame(const HypFrame& frame) = 0;
};

class HyperbolicTiling {
public:
    // Disc moves per view point of drag.
    static constexpr double dragStep = 0.003;
    // Largest |B'| a single drag step may apply; 1 would leave the disc group.
    static constexpr double maxDragTranslation = 0.9;
    // Touches starting at x >= this in the engine view take the ordinary path.
    static constexpr double dragAreaRight = 700;

    explicit HyperbolicTiling(MeshEngine engine, HyperbolicHost* host = nullptr);
    void setHost(HyperbolicHost* host) { m_host = host; }

    // One mask name per engine class for the whole run.
    static std::string& loadedHypMaskName(MeshEngine engine);

    void setHypMode(int variant, int group);
    void setHypMode(int variant) { setHypMode(variant, group); }
    void setupHypRotations(double x, double y, int n, int m);
    void loadHypMask(const std::string& name);

    void applyToHT(double a, double b, double c, double d);
    void applyToHTT(double a, double b, double c, double d);
    void applyRotateToHT(double x, double y, double ang);
    void perhapsReflect();
    void normalize();

    static bool beginsDrag(Point firstLocation) { return firstLocation.x < dragAreaRight; }
    void touchesBeganH();
    // One movement of the dragging touch: its previous and current location.
    void touchesMovedH(Point previousLocation, Point location);
    void touchesEndedH();

    // The Metal engine's disc frame; screen NO is the neutral placement for read-back.
    HypFrame drawFrameMeshHyp(bool screen, bool transparent = false);

    HypMap map() const { return { hyptrafoa, hyptrafob, hyptrafoc, hyptrafod }; }
    void setMap(const HypMap& m);
    Point referencePoint(int i) const { return { hypRefpts[2 * i], hypRefpts[2 * i + 1] }; }

    // Engine state.
    int group { 0 };
    bool fullBlock { false };
    bool showHyperbolic { false };
    int hypVar { 0 };
    int hypType { 1 };
    int hypGroup { 0 };
    double hyptrafoa { 1 }, hyptrafob { 0 }, hyptrafoc { 0 }, hyptrafod { 0 };
    float hypRefpts[20] {};
    int hypPolyN { 0 };
    int hypPolyM { 0 };
    int hypQuality { 1 };
    bool hypStroke { false };
    bool iPhone { false };
    Size mainScreenBounds { 1024, 768 };
    float shift { 0 };
    float shifty { 0 };
    float sc { 1 };

private:
    MeshEngine m_engine;
    HyperbolicHost* m_host { nullptr };
};

} // namespace rodozidi
