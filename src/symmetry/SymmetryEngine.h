// The symmetry state of a paint view: the current plane group and colour
// variant, the lattice basis, the ordered transformation list whose order
// encodes the colour classes, and the translation cells that cover the screen
// and the tile. Both engines carry one; the few differences are in Kind.
// Whatever it tells or asks of the layers above goes through the neighbours
// it is given at construction.
#pragma once

#include "platform/core/Geometry.h"
#include "symmetry/GroupSwitchPorts.h"
#include "symmetry/PlaneGroupLists.h"
#include "symmetry/Rosette.h"
#include "symmetry/SymmetryPorts.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace rodozidi {

class SymmetryEngine {
public:
    // Metal keeps screen cells within 800 view points times the zoom around the
    // frame, the OpenGL ES engine within 400.
    enum class Kind { Metal, Legacy };

    explicit SymmetryEngine(Kind kind = Kind::Metal, SymmetryNeighbours neighbours = {})
        : m_kind(kind)
        , m_ports(neighbours)
    {
    }
    Kind kind() const { return m_kind; }

    // Selection.
    int group { 0 };           // GroupNumber
    int colorVar { 0 };        // ColorVariant 0..3
    bool rosetteMode { false };
    int rosetteN { 7 };
    bool rosetteMir { true };
    int lastPlaneGroup { 11 };

    // Lattice.
    double squeeze { 0 };
    double shear { 0 };
    std::int64_t designGrid { 0 }; // DesignGridKind
    Point bas1;
    Point bas2;
    Point obas1;
    Point obas2;
    float gitterdet { 0 };
    int exporttype { 1 };
    double expand { 2.0 };
    float backsize { 512 };

    // The list and its colour classes.
    std::vector<AffineTransform> transformations;
    std::vector<AffineTransform> rottransformations;
    int nColors { 1 };
    int hypType { 1 };

    // View transform: document to view, its inverse and the committed copies.
    AffineTransform globalTrafo;
    AffineTransform iglobalTrafo;
    AffineTransform oldglobalTrafo;
    AffineTransform oldiglobalTrafo;
    double rodozidiScale { 1.0 };
    double scalefactor { 1.0 };

    // Translation cells.
    std::vector<Point> shiftpoints;      // visible on screen
    std::vector<Point> shiftpointsindex; // (j, i) lattice indices of shiftpoints
    std::vector<Point> shiftpoints2;     // meeting the tile square
    std::vector<Point> shiftpoints3;     // the 9 x 9 block around the origin

    // How far, in document units, a stamp reaches from its centre: the
    // half-diagonal of the largest stamp the pens draw (the particle brush at
    // full pen size reaches 35; the rest is room for the dynamic pen and the
    // stretch). Every cell that comes this close to the tile square is among
    // shiftpoints2. Below 93, the nine cells of the hexagonal lattice stay
    // enough.
    static constexpr double kStampReach = 64;
    // The side of the tile square the layers hold, in document units.
    double tileSide() const;
    // Whether the cell at translate p, widened by kStampReach, meets the tile
    // square of the given side.
    bool cellReachesTile(Point p, double side) const;

    // Lattice and cells.
    void calculateBasType1();
    void calculateBasType2();
    void calculateBasType3();
    void calculateBasType4();
    void calculateBasType5();
    void calculateBasType6();
    void calculateBasType(int type);
    void calculateGridData();
    void calculateGridDataRosette();
    void addTrafo(const AffineTransform& trafo);
    // The map that sends toA, toB, toC onto a, b, c.
    static AffineTransform transFrom(Point a, Point b, Point c, Point toA, Point toB, Point toC);
    void setzoom(double z);
    AffineTransform gloTrafo() const { return globalTrafo; }
    AffineTransform igloTrafo() const { return iglobalTrafo; }

    // Dispatch and colour classes.
    void initGroup(bool rescale);
    void initGroupVar1(bool rescale);
    void initGroupVar2(bool rescale);
    void initGroupVar3(bool rescale);
    // The dispatcher that matches colorVar.
    void initGroupForColorVar(bool rescale);
    int numberOfColors() const;
    void extractRotations();
    void personalInit();
    void setColorMode(int variant);
    void setHypMode(int variant);

    // Group switch of the user interface; refused while the view is blocked or touched.
    void setGroup(int g) { setGroup(g, true); }
    void setGroup(int g, bool rescale);

    // List builders.
    void personalInitP1();
    void personalInitP1V1();
    void personalInitP1V2();
    void personalInitP1Triang();
    void personalInitP1C();
    void personalInitP2();
    void personalInitP2V2();
    void personalInitP2V3();
    void personalInitP2Triang();
    void personalInitP2C();
    void personalInitPM();
    void personalInitPMV2();
    void personalInitPMV3();
    void personalInitPMTriang();
    void personalInitPG();
    void personalInitPGV2();
    void personalInitCM();
    void personalInitCMTriang();
    void personalInitPMG();
    void personalInitPMGV2();
    void personalInitPMGV3();
    void personalInitPMM();
    void personalInitPMMV2();
    void personalInitPGG();
    void personalInitPGGV2();
    void personalInitCMM();
    void personalInitCMMV2();
    void personalInitPMMTriang();
    void personalInitP4();
    void personalInitP4Col();
    void personalInitP4M();
    void personalInitP4MV2();
    void personalInitP4MV3();
    void personalInitP4G();
    void personalInitP4GV2();
    void personalInitP3();
    void personalInitP3V2();
    void personalInitP3M1();
    void personalInitP3M1V1();
    void personalInitP3M1V2();
    void personalInitP31M();
    void personalInitP31MV2();
    void personalInitP6();
    void personalInitP6V3();
    void personalInitP6M();
    void personalInitP6MV1();
    void personalInitP6MV2();

    // Rosettes: view transform and lists.
    void rosetteTrafo();
    void personalInitRosette();
    void personalInitRosetteV2();

    // Sends the builder's operation, with its design-lock hand-over where it has one.
    void runBuilder(ListBuilder builder);

    // ------------------------------------------------ switching, rosettes, design mode
    // (GroupSwitch.cpp, Rosette.cpp, DesignMode.cpp)

    // Device and mode flags of the paint view.
    bool iPad { false };
    bool iPhone { false };
    bool geomode { false };
    bool squareRosettes { false };

    // The name of the drawing's symmetry (whoAmI:).
    std::string who { "___" };

    // The group switch refuses while the view is blocked or touched.
    bool switchRefused() const;
    // Unguarded switch for loaded documents and replayed strokes.
    void innerSetGroup(int g, bool rescale);
    void transformStrokes();
    void geometryChanged();
    void emptyBuffer();
    int transformationCount() const { return int(transformations.size()); }

    void setRosetteValues(bool mirrors, int order);
    void restoreFromRosette();

    // The group file's "DesignGrid", clamped to 0..5.
    void setDesignGrid(double kind);
    void setDesignMode();
    void whoAmI(bool report);
    SymmetryRecord additionalData() const;
    SymmetryRecord additionalDataGeo() const;
    std::array<float, symrec::kLocalCount> localSymData() const;
    void readjustSymmetries();
    void setToPreviousGroup();
    void memorizeDesignData() const;

private:
    // The switch itself, shared by the guarded and the unguarded path.
    void switchGroup(int g, bool rescale);
    void buildRosette(RosetteLayout layout);
    void dispatch(int variant, bool rescale);
    void buildList(ListBuilder builder);

    Kind m_kind;
    // Not owned; any may be null.
    SymmetryNeighbours m_ports;
};

} // namespace rodozidi
