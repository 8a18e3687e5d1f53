// What the mode controls ask of the paint engine, in the engine's own terms.
// PaintViewModeEngine answers it for a paint view and its document store;
// tests give a recording one.
#pragma once

#include "paint/document/DocumentReaderPort.h"

namespace rodozidi {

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
};

} // namespace rodozidi
