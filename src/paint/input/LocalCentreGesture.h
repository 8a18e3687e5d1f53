// Editing the local-symmetry centre while its panel has the engine in
// editing mode: a touch near the centre handle drags it, one farther away
// turns the local rosette, and with radius editing chosen any drag changes
// the secondary rosette's radius. Positions and angles may snap to the
// group's special points (SymmetrySnapper).
#pragma once

#include "paint/input/Gesture.h"
#include "paint/input/SymmetrySnapper.h"

namespace rodozidi {

// The editing state, under the names the touch handling has always used
// (geomover and geoWasOff are shared with shape editing).
struct LocalCentreEdit {
    Point startpos;  // document position where the touch began
    Point startpos1; // nibble3 when the touch began
    int geomover { 0 };
    bool geoWasOff { false };
    bool localrotate { false };
    double localstartangle { 0 };
    double localstartradius { 0 };
    double localstartradiuspos { 0 };
};

class LocalCentreGesture final : public Gesture {
public:
    LocalCentreGesture(GestureContext& context, LocalCentreEdit& edit);

    void begin(const TouchPtr& touch, const TouchSet& touches, const Event& event) override;
    void move(const TouchPtr& touch, const TouchSet& touches, const Event& event) override;
    void end(const TouchPtr& touch, const TouchSet& touches, const Event& event) override;
    // The centre, angle and radius keep what the last move set.
    void cancel() override {}
    bool takesWholeEvent() const override { return true; }

    // Each uses the set's first touch.
    void touchesBeganLocal(const TouchSet& touches, const Event& event);
    void touchesMovedLocal(const TouchSet& touches, const Event& event);
    void touchesEndedLocal(const TouchSet& touches, const Event& event);

    // The centre handle in view positions.
    Point localCentreOnScreen() const;
    SymmetrySnapper& snapper() { return m_snapper; }
    // The snapper with the engine's current values.
    SymmetrySnapper& refreshedSnapper();

private:
    void changeRadius(Point plain);
    void dragCentre(Point plain);
    void turnRosette(Point plain);

    LocalCentreEdit& m_edit;
    SymmetrySnapper m_snapper;
};

} // namespace rodozidi
