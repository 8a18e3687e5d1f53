// The stroke renderer both engines share: cuts a spline segment into brush
// samples, spaces and colours the stamps per colour class, adds local
// symmetry, maps every stamp through the group's transformations, wraps it
// into the lattice cell, writes one quad per translate of the tile and flushes
// the quads to the engine's back end.
#pragma once

#include "paint/PaintViewProperties.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace rodozidi {

class DynamicPen;
class MyControls;
class RenderBackend;
class RenderMaster;
class SymmetryEngine;
struct StrokeRecord;

class StrokeRenderer {
public:
    static constexpr std::uint64_t kInitialCapacity = 2500;

    StrokeRenderer(PaintViewProperties& properties, SymmetryEngine& symmetry, bool metalEngine);

    // Neighbours, set by the engine.
    RenderBackend* backend { nullptr };
    MyControls* ctrs { nullptr };
    RenderMaster* master { nullptr };
    // The pen of the stroke being drawn: the user's for live strokes, the
    // stroke's own for replayed ones. Without one the pen is neutral.
    DynamicPen* pen { nullptr };
    double resolution { 1 };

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

    // Called when a segment asks for a relayout.
    void (*relayoutHook)(void*) { nullptr };
    void* relayoutTarget { nullptr };

private:
    // Colour, size, opacity and shift index of one segment: the stroke's own
    // for stored strokes, the pen's for live ones.
    struct SegmentPen {
        double red { 0 }, green { 0 }, blue { 0 }, size { 0 }, opacity { 0 };
        int shifti { 0 };
    };
    SegmentPen segmentPen(bool remote, const StrokeRecord* stroke) const;
    // Stamp spacing and count of the segment from P2 to P3, before the caps:
    // the size (kept at least 0.01), the stamp scale s and the count, which
    // brush types from 3 on double (only type 3 when `onlyType3Doubles`).
    // Nothing for a segment of no finite length.
    struct StampCount {
        double size { 0 }, s { 0 };
        long N { 0 };
    };
    std::optional<StampCount> stampCount(double size, Point P2, Point P3, int type, bool onlyType3Doubles) const;
    float refreshDynamicSize();
    void ensureRoom(std::uint64_t count);
    void drawStampCopies(std::uint64_t& vertexCount, bool rem, double size, double dense, double omega,
        float px, float py, const StrokeRecord* stroke, int k, int nColorsX);

    PaintViewProperties& p;
    SymmetryEngine& sym;
    bool m_metal;
    std::vector<float> m_vertices;
    std::vector<float> m_texCoords;
    std::uint64_t m_capacity { kInitialCapacity };
    int m_lastSamples { 0 };
    int m_lastN0 { 0 };
    int m_lastN { 0 };
    double m_lastStretch { 0 };
};

} // namespace rodozidi
