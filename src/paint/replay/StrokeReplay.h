// Draws one stored stroke again (redrawSingleStrokeSlow:film:): the record
// puts back the state it was drawn with (layer, brush, colour, pen kind, its
// own dynamic pen, square rosettes, local symmetry and, in design mode, its
// group), takes the layer's backup, and feeds its samples to the stroke
// renderer segment by segment as the live stroke did. During a film the
// screen is presented every few segments so the drawing visibly grows.
//
// Replay leaves the stroke's layer, local symmetry and (in design mode) group
// in the engine; callers that must keep the user's settings save them around
// it (ReplayStateBackup). The user's dynamic pen is never touched: each
// stroke is drawn with a pen made from its own pen record.
#pragma once

#include "paint/PaintViewProperties.h"
#include "platform/core/Geometry.h"

#include <cstddef>
#include <functional>

namespace rodozidi {

class PaintViewEngine;
class DynamicPen;
struct StrokeRecord;

class StrokeReplay {
public:
    // Segments between two film frames for a film speed (0 to 1): the
    // integer part of 1 + F x speed, F = 2000 (Metal) or 200 (OpenGL ES).
    static int filmStepLimit(bool metalEngine, double filmSpeed);
    // Backups the ring holds.
    static constexpr std::size_t kRingDepth = 5;

    explicit StrokeReplay(PaintViewEngine& engine);

    // backup false: the layer is not saved first (a full redraw saves only
    // before the strokes the five-deep ring will still hold at its end).
    void redrawSingleStrokeSlow(const StrokeRecord& stroke, bool film, bool backup = true);

    // Film pacing: segments since the last film frame and segments per frame.
    int stepCount { 0 };
    int maxStepCount { 0 };
    // A pinch is in progress: the lattice data are recomputed before a film frame.
    std::function<bool()> inPinch;

private:
    // Steps of one stroke.
    void takeHeader(const StrokeRecord& stroke);
    // The stroke's pen record and symmetry record; answers the shape flag.
    bool takePenAndSymmetry(const StrokeRecord& stroke, DynamicPen& pen);
    void takeLocalSymmetry(const StrokeRecord& stroke);
    void resetRenderState();
    void samplePath(const StrokeRecord& stroke, DynamicPen& pen, bool film, bool geo);
    void legacyPath(const StrokeRecord& stroke, bool film);
    // After every segment: count it and, in a film, present when due.
    void filmPacing(const StrokeRecord& stroke, bool film);
    void setStrokeColour(const StrokeRecord& stroke);

    PaintViewEngine& m_engine;
};

// The user's settings a replay takes over, saved before and put back after:
// the active layer, the local-symmetry settings and the dynamic pen.
class ReplayStateBackup {
public:
    // bckLocalSym, the layer and the pen's backup.
    ReplayStateBackup(PaintViewEngine& engine, DynamicPen* pen);
    // restoreLocalSym, the layer and the pen's restore.
    void restore();

    struct LocalSymmetry {
        bool mode { false };
        int n { 7 };
        int subN { 1 };
        int subR { 50 };
        bool mir { false };
        bool edit { false };
        bool faint { false };
        Point pos;
        Point posSub;
        double ang { 0 };
    };
    static LocalSymmetry localSymmetryOf(const PaintViewProperties& p);
    static void applyLocalSymmetry(PaintViewProperties& p, const LocalSymmetry& s);
    // bckLocalSym and restoreLocalSym: the saved copies are the paint view's
    // own properties (localSymModeBck ...).
    static void saveLocalSymmetry(PaintViewProperties& p);
    static void restoreLocalSymmetry(PaintViewProperties& p);

private:
    PaintViewEngine& m_engine;
    DynamicPen* m_pen;
    int m_layer;
};

} // namespace rodozidi
