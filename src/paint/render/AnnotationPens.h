// The overlays of the canvas (symmetry elements, fundamental regions) are
// painted with ordinary brush stamps into layer 3. AnnotationSurface is what
// the overlay painters draw with: three pens and two line kinds in pattern
// coordinates. AnnotationPens is the surface of a paint engine: every sample
// of a line goes through every transformation of the group and every wrap
// copy of the tile; drawAnnotations redraws the overlays when what they show
// has changed.
#pragma once

#include "platform/core/Geometry.h"

#include <cstdint>
#include <optional>

namespace rodozidi {

class PaintViewEngine;
class SymmetryEngine;

class AnnotationSurface {
public:
    virtual ~AnnotationSurface() = default;
    // Brush and colour of the lines that follow; grey and faint while dimmed.
    virtual void smallColorBrush(double red, double green, double blue, double alpha) = 0;
    virtual void medColorBrush(double red, double green, double blue, double alpha) = 0;
    virtual void bigColorBrush(double red, double green, double blue, double alpha) = 0;
    virtual void renderLineFromPointAnnot(Point from, Point to) = 0;
    virtual void renderLineFromPointDotted(Point from, Point to) = 0;
};

// What the overlays of a symmetry depend on, as the group engine holds it.
struct OverlayGeometry {
    int group { 0 };
    std::int64_t designGrid { 0 };
    Point bas1 { 256, 0 };
    Point bas2 { 0, 256 };
    int rosetteN { 1 };
    bool rosetteMir { false };

    static OverlayGeometry of(const SymmetryEngine& sym);
};

// The state the overlays on layer 3 were drawn for. A structure rather than a
// packed number, so no rosette order collides with a group or a flag.
struct AnnotationKey {
    int group { 0 };
    int rosetteN { 0 };
    bool rosetteMir { false };
    bool dimSymmetries { false };
    bool dimFunddamental { false };
    bool showSymmetries { false };
    bool showFunddamental { false };

    bool operator==(const AnnotationKey&) const = default;
};

// Brush size and blur of the three pens, and the grey of the dimmed ones.
struct AnnotationPenRow {
    double size;
    double blur;
};
inline constexpr AnnotationPenRow kSmallPen { 0.04, 0.1 };
inline constexpr AnnotationPenRow kMediumPen { 0.07, 1.0 };
inline constexpr AnnotationPenRow kBigPen { 0.1, 1.0 };
inline constexpr double kDimmedGrey = 0.5;
inline constexpr double kDimmedAlpha = 0.2;

// Samples of one annotation line of length L with the stamp unit mysize.
int annotationSampleCount(double length, float mysize, bool dotted, bool dimmed);

class AnnotationPens final : public AnnotationSurface {
public:
    explicit AnnotationPens(PaintViewEngine& engine);

    // --- AnnotationSurface
    void smallColorBrush(double red, double green, double blue, double alpha) override;
    void medColorBrush(double red, double green, double blue, double alpha) override;
    void bigColorBrush(double red, double green, double blue, double alpha) override;
    void renderLineFromPointAnnot(Point from, Point to) override;
    void renderLineFromPointDotted(Point from, Point to) override;

    // A dotted line laid down once (twice while dimmed).
    void renderLineFromPointDotted2(Point from, Point to);
    // The common line routine.
    void renderLineFromPointAnnot(Point from, Point to, bool dotted);

    // Redraws the overlays into layer 3 unless layer 3 holds them already.
    void drawAnnotations();
    void forceDrawAnnotations();
    // Background refill, overlays and a new frame (the tools page's switches).
    void redrawAnnotations();

    AnnotationKey currentKey();
    // The key of the overlays layer 3 holds; none when it holds none.
    const std::optional<AnnotationKey>& drawnKey() const { return m_drawn; }
    // Lines drawn and lines refused (pattern scale not 1) since the last redraw.
    int linesDrawn() const { return m_linesDrawn; }
    int linesSuppressed() const { return m_linesSuppressed; }

private:
    void pen(const AnnotationPenRow& row, double red, double green, double blue, double alpha);

    PaintViewEngine& m_engine;
    std::optional<AnnotationKey> m_drawn;
    int m_linesDrawn { 0 };
    int m_linesSuppressed { 0 };
};

} // namespace rodozidi
