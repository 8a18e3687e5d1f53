// The stroke renderer both engines share: cuts a spline segment into brush
// samples, spaces and colours the stamps per colour class, adds local
// symmetry, maps every stamp through the group's transformations, wraps it
// into the lattice cell, writes one quad per translate of the tile that
// reaches the layer and flushes the quads to the engine's back end. A segment is a StrokeSegment value; the
// paint view protocol's argument lists are thin wrappers over it.
#pragma once

#include "paint/PaintViewProperties.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace rodozidi {

class DynamicPen;
class MyControls;
class RenderBackend;
class RenderMaster;
class SymmetryEngine;
struct StrokeRecord;

// One segment of a stroke: where it runs, whose pen draws it and how. It runs
// from p2 to p3; p1 and p4, the samples before and after, shape its ends.
struct StrokeSegment {
    Point p1, p2, p3, p4;
    // A replayed stroke (remote) draws with the pen stored in its record; a
    // live one with the user's pen.
    bool remote { false };
    const StrokeRecord* stroke { nullptr };
    // The first segment of its stroke, which the smooth brushes leave out.
    bool first { false };
    // A tap: one dot at full pen alpha and three times the opacity.
    bool singleton { false };
    // A relayout follows the segment.
    bool layout { false };
    // Geometry mode: a straight segment whose stamps lie on the samples.
    bool geo { false };
};

class StrokeRenderer {
public:
    static constexpr std::uint64_t kInitialCapacity = 2500;

    StrokeRenderer(PaintViewProperties& properties, SymmetryEngine& symmetry);

    // Neighbours, set by the engine.
    RenderBackend* backend { nullptr };
    MyControls* ctrs { nullptr };
    RenderMaster* master { nullptr };
    // The pen of the stroke being drawn: the user's for live strokes, the
    // stroke's own for replayed ones. Without one the pen is neutral.
    DynamicPen* pen { nullptr };
    double resolution { 1 };
    // Asked for by a segment that wants a relayout.
    std::function<void()> onRelayout;
    // Quads that lie wholly beside the layer are never written: they would
    // ink no pixel. Off, every translate gets its quad (to compare).
    bool leavesOutQuadsBesideLayer { true };

    // --- brush composition results
    float mysize { 0 };
    float mystrokescal { 0 };
    float myblur { 0 };
    float mypointsize { 0 };

    // --- per-stroke state
    bool firstDot { true };
    float oldDotX { 0 }, oldDotY { 0 };
    float oldpx { -10000 }, oldpy { -10000 };
    float incrementOverhang { 0 };
    int dotCount { 0 };
    bool isPen { false };
    float penalpha { 0.3f };
    bool black { false };
    double dynscalefactor { 0 };
    // Replay of a stored stroke.
    bool doglow { false };
    bool eraserActive { false };
    int activelayer { 0 };

    // Stroke start: everything a new stroke starts from.
    void resetStroke();

    // --- the brush geometry buffers
    void allocateBuffers();
    const std::vector<float>& brushVertexBuffer() const { return m_vertices; }
    const std::vector<float>& brushTexCoordBuffer() const { return m_texCoords; }
    std::uint64_t brushBufferCapacity() const { return m_capacity; }

    // --- segments
    // The segment renderer of strokes from format 1 on and of live strokes:
    // stamps spaced along the curve, local symmetry, density control.
    void renderSegment(StrokeSegment segment);
    // The one of format-0 strokes: a fixed step per sample and no spacing.
    void renderSegmentLegacy(StrokeSegment segment);
    void renderLineFromPointPlainExp(Point p1, Point p2, Point p3, Point p4, bool remote, const StrokeRecord* stroke,
        bool first, bool singleton, bool layout, bool geo);
    void renderLineFromPointNR(Point a, Point b, const StrokeRecord& stroke, bool first);
    void renderLineFromPointPlainExpLegacy(Point p1, Point p2, Point p3, Point p4, bool remote,
        const StrokeRecord* stroke, bool first, bool layout);

    // --- the stamp
    void drawASingelColoredPointPrec(bool glowFlag, double bb, double gg, double rr, double myalp, int nColorsX,
        int shifti, bool rem, double size, const StrokeRecord* stroke, float px, float py, double dense,
        std::uint64_t& vertexCount, bool boost, bool geo);

    // --- colour setters
    void setBrushColorWith(const Color& colour, double dense, bool glow, float alpha);
    void setBrushColorWithAlpha(const Color& colour, double alpha, bool glow);
    void setBrushColorWithRed(double red, double green, double blue, double alpha, bool glow);

    // --- transformation pass, quad writer, flush
    void DrawTransformedPoints(std::uint64_t& vertexCount, bool rem, double size, double dense, double wstroke,
        float py, float px, const StrokeRecord* stroke, int k, int nColorsX);
    void symRenderBrush(float px, float py, std::uint64_t& count, double angle, double sign, double dense,
        double size);
    void flushToBackBufferBrush(std::uint64_t count);

    // Samples the last segments placed (for tests and the log).
    int lastSegmentSamples() const { return m_lastSamples; }
    int lastSegmentN0() const { return m_lastN0; }
    int lastSegmentN() const { return m_lastN; }
    double lastStretch() const { return m_lastStretch; }

private:
    // Defined with the renderer: the pen a segment draws with, what tells the
    // two segment renderers apart, a segment's stamp count, a segment made
    // ready for its samples, the stamps of one segment, one colour class of
    // one stamp, and where a stamp lands.
    struct SegmentPen;
    struct SegmentRule;
    struct StampCount;
    struct PreparedSegment;
    struct StampRun;
    struct StampCopy;
    struct StampPlace;
    static const SegmentRule kSpacedRule;
    static const SegmentRule kSteppedRule;

    // Segment steps, in order.
    void smoothEnds(StrokeSegment& segment, double ownWeight) const;
    bool beginSegment(bool first);
    SegmentPen segmentPen(const StrokeSegment& segment) const;
    std::optional<PreparedSegment> prepareSegment(StrokeSegment& segment, const SegmentRule& rule);
    // Stamp spacing and count of the segment from P2 to P3, before the caps:
    // the stamp scale s and the count, which brush types from 3 on double
    // (only type 3 when `onlyType3Doubles`). Nothing for a segment of no
    // finite length.
    std::optional<StampCount> stampCount(double size, Point P2, Point P3, int type, bool onlyType3Doubles) const;
    void controlDensity(long N);
    void drawSpacedSamples(const PreparedSegment& prepared, const StrokeSegment& segment);
    void drawSteppedSamples(const PreparedSegment& prepared);

    // Stamp steps, in order.
    void drawStamp(const StampRun& run, float px, float py, std::uint64_t& vertexCount);
    std::optional<StampPlace> placeStamp(float px, float py, double size, bool geo);
    // The pen's colour shifted for class c of n.
    Color classColour(const SegmentPen&, int c, int n, double sigma) const;
    float stampAlpha(double rawAlpha, float spacing, const StampRun& run) const;
    void setStampColour(const Color& colour, bool glow, float alpha, bool eraser, double eraserAlpha);
    void drawStampCopies(const StampCopy& copy, float px, float py, std::uint64_t& vertexCount);
    double stampAngle(const StampCopy& copy) const;
    void drawTransformed(const StampCopy& copy, float px, float py, std::uint64_t& vertexCount);
    void flushStamp(std::uint64_t count, bool remote);

    float refreshDynamicSize();
    void ensureRoom(std::uint64_t count);

    PaintViewProperties& p;
    SymmetryEngine& sym;
    std::vector<float> m_vertices;
    std::vector<float> m_texCoords;
    std::uint64_t m_capacity { kInitialCapacity };
    int m_lastSamples { 0 };
    int m_lastN0 { 0 };
    int m_lastN { 0 };
    double m_lastStretch { 0 };
};

} // namespace rodozidi
