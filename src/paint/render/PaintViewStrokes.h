// The paint view's stroke drawing: the brush composition and its record,
// the stroke start, the segment entry points over the stroke renderer, and
// the replay of a stored stroke with a pen of its own.
#pragma once

#include "paint/render/BrushTextures.h"
#include "pen/DynamicPen.h"
#include "platform/core/Geometry.h"

namespace rodozidi {

class PaintViewEngine;
struct StrokeRecord;

class PaintViewStrokes {
public:
    // The last composition: its size and blur as stored (32-bit), its brush,
    // and how many compositions were made.
    struct BrushRecord {
        float size { -1 };
        float blur { -1 };
        int type { -1 };
        int compositions { 0 };
    };

    PaintViewStrokes(PaintViewEngine& engine, BrushImageLoader images);

    // The brush for the pen's size (at least 0.01) and blur, through the
    // engine's createBrushSize.
    void createBrush();
    // Composes the brush of the engine's internalBrushType and hands it to
    // the back end; records it first, also when the images are missing.
    void createBrushSize(double size, double blur);
    // The last composition was of this size, blur and the current brush.
    bool composedAlready(double size, double blur) const;
    const BrushRecord& record() const { return m_record; }

    void beginStroke(bool isPen);
    void renderLineFromPointCoalExp(Point p1, Point p2, Point p3, Point p4, bool first, bool singleton);
    void renderLineFromPointPlainExp(Point p1, Point p2, Point p3, Point p4, bool remote, const StrokeRecord* stroke,
        bool first, bool singleton, bool layout, bool geo);
    void renderLineFromPointNR(Point a, Point b, const StrokeRecord& stroke, bool first);
    void renderStoredStroke(const StrokeRecord& stroke, bool film);

private:
    // The stroke's brush, blend, layer and pen kind; the replay pen made
    // from its pen record.
    void takeStoredBrush(const StrokeRecord& stroke);
    void makeReplayPen(const StrokeRecord& stroke);
    // The stroke's segments, on the back end's thread.
    void replaySegments(const StrokeRecord& stroke);
    void replaySamples(const StrokeRecord& stroke);

    PaintViewEngine& m_engine;
    BrushImageLoader m_images;
    BrushRecord m_record;
    DynamicPen m_replayPen;
};

} // namespace rodozidi
