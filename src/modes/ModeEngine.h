// What the mode controls ask of the paint engine, in the engine's own terms.
// PaintViewModeEngine answers it for a paint view and its document store;
// tests give a recording one.
#pragma once

#include "paint/document/DocumentReaderPort.h"

namespace rodozidi {

// The local-symmetry figure's settings that the panel sets.
struct LocalSymmetrySettings {
    int n { 7 };
    int subN { 1 };
    bool mir { false };
    bool edit { false };
    bool faint { false };
    bool snap { false };
    bool changeRad { false };
    bool operator==(const LocalSymmetrySettings&) const = default;
};

class ModeEngine {
public:
    virtual ~ModeEngine() = default;

    // --- state read
    // fullBlock or inStroke: the paint view takes no symmetry change now.
    virtual bool blocked() const = 0;
    virtual int group() const = 0;
    virtual long designGrid() const = 0;
    virtual int hypVar() const = 0;
    virtual bool rosetteMir() const = 0;

    // --- group and colour variant
    virtual void setGroup(int group) = 0;
    // The group built anew even when it is the current one (another colour
    // variant), without a passing -1 reaching the group file.
    virtual void setGroupForced(int group) = 0;
    virtual void setColorMode(int variant) = 0;
    virtual void setHypMode(int variant) = 0;
    virtual void redrawIfNotDesignMode() = 0;
    virtual void annotationsIfDesignMode() = 0;
    virtual void relayout() = 0;
    virtual void createThmb() = 0;

    // --- rosette
    virtual void setRosetteMode(bool on) = 0;
    virtual void setRosetteValues(bool mirrors, int order) = 0;
    virtual void restoreFromRosette() = 0;
    virtual void setSquareRosettes(bool square) = 0;

    // --- design mode
    virtual void setDesignMode() = 0;
    virtual void readjustSymmetries() = 0;
    virtual void writeFullData() = 0;
    virtual void setToPreviousGroup() = 0;

    // --- views
    // The disc on: showSphere and showHyperbolic YES, sphereType 0, hypType 1,
    // initGeometry. Off: both NO, then relayout.
    virtual void showDisc(bool on) = 0;
    // The document's view flags cleared before its symmetry is shown.
    virtual void clearViewFlags() = 0;
    virtual void setLocalSymMode(bool on) = 0;

    // --- a document's symmetry (group, variant, rosette, view) into the engine
    virtual void applyDocumentSymmetry(const GroupHandOff& handOff) = 0;

    // --- solids and the egg (the commands of the sphere and egg buttons)
    virtual int colorVar() const = 0;
    // Stores the variant only; the next group change builds it.
    virtual void setColorVar(int variant) = 0;
    virtual int sphereType() const = 0;
    virtual void setSphereType(int type) = 0;
    virtual void setShowSphere(bool on) = 0;
    virtual void initGeometry() = 0;
    virtual void stopAnimation() = 0;
    virtual void startRendering() = 0;
    virtual int numbStrokes() const = 0;
    // The egg's density: the plane pattern's division and the solid's doubling.
    // The engine keeps them, so the mesh and the group file read one value.
    virtual int eggRodureN() const = 0;
    virtual void setEggRodureN(int n) = 0;
    virtual bool eggDoubleDense() const = 0;
    virtual void setEggDoubleDense(bool dense) = 0;

    // --- local symmetry
    virtual LocalSymmetrySettings localSymmetry() const = 0;
    // A replay in progress holds the engine: the settings reach it after.
    virtual void setLocalSymmetry(const LocalSymmetrySettings& settings) = 0;
    virtual int transformationCount() const = 0;

    // --- pen tools and geometry mode
    virtual int brushType() const = 0;
    virtual void setBrushType(int brush) = 0;
    virtual void setEraseMode(bool on) = 0;
    virtual void setKalialpha(float radians) = 0;
    // Paint layer 0, 1 or 2 (setLayer0 ...).
    virtual void setLayer(int layer) = 0;
    virtual void redrawGeoMode() = 0;
    virtual void setGeometryMode(bool on) = 0;
    virtual void modalGeoMode() = 0;
};

} // namespace rodozidi
