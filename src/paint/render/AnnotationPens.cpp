/*
 * Paints the symmetry and fundamental-region overlays into layer 3 as rows of brush stamps, and
 * skips the work while the layer still holds the right picture. drawAnnotations compares a key of
 * the current settings with the one last drawn, and on a difference wipes the layer and lets the
 * overlay painters call back into the pens and line methods here. A pen has to be chosen before
 * its lines. The engine's brush type and active layer are borrowed for the redraw and put back at
 * the end.
 */
#include "paint/render/AnnotationPens.h"

#include "paint/render/FundamentalRegionOverlay.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/render/SymmetryOverlay.h"
#include "platform/core/Log.h"
#include "symmetry/SymmetryEngine.h"

#include <algorithm>
#include <cmath>

namespace rodozidi {

OverlayGeometry OverlayGeometry::of(const SymmetryEngine& sym)
{
    OverlayGeometry g;
    g.group = sym.group;
    g.designGrid = sym.designGrid;
    g.bas1 = sym.bas1;
    g.bas2 = sym.bas2;
    g.rosetteN = sym.rosetteN;
    g.rosetteMir = sym.rosetteMir;
    return g;
}

// Longer lines get more stamps up to a cap. At length 30 and mysize 1 a dotted line gets 30 / 6 =
// 5 and a solid one 30 / 3 * 12 = 120; at length 256 the solid count is cut to 300.
int annotationSampleCount(double length, float mysize, bool dotted, bool dimmed)
{
    const float L = static_cast<float>(length);
    const float unit = (dotted ? 6.0f : 3.0f) * mysize;
    // A brush without a size, or a line of no finite length, gets the least count.
    float steps = unit > 0 && std::isfinite(L) ? std::ceil(L / unit) : 1.0f;
    // Written as a negation so that a NaN would also end up as 1, next to the 0 of a line without
    // length.
    if (!(steps >= 1))
        steps = 1;
    // Capped before the cast, because a huge float does not fit a long.
    long n = steps > 300 ? 300 : static_cast<long>(steps);
    if (!dotted)
        n *= 12;
    // Only a dotted line can get here with 1, since a solid one has at least 12.
    if (n == 1)
        n = 2;
    if (n > 300)
        n = 300;
    // Doubled after the cap, so a dimmed line may reach 600 samples.
    if (dimmed)
        n *= 2;
    return static_cast<int>(n);
}

AnnotationPens::AnnotationPens(PaintViewEngine& engine) : m_engine(engine) {}

// ---------------------------------------------------------------- pens

void AnnotationPens::pen(const AnnotationPenRow& row, double red, double green, double blue, double alpha)
{
    m_engine.createBrushSize(row.size, row.blur);
    // Dimming overrides the caller's colour but keeps the size and blur of the pen.
    if (m_engine.properties().dimmed) {
        red = green = blue = kDimmedGrey;
        alpha = kDimmedAlpha;
    }
    m_engine.setBrushColorWithRed(red, green, blue, alpha, false);
    // A glowing or erasing stroke before must not change how the lines blend.
    if (RenderBackend* backend = m_engine.backend()) {
        backend->setGlow(false);
        backend->setEraser(false);
    }
}

void AnnotationPens::smallColorBrush(double red, double green, double blue, double alpha)
{
    pen(kSmallPen, red, green, blue, alpha);
}

void AnnotationPens::medColorBrush(double red, double green, double blue, double alpha)
{
    pen(kMediumPen, red, green, blue, alpha);
}

void AnnotationPens::bigColorBrush(double red, double green, double blue, double alpha)
{
    pen(kBigPen, red, green, blue, alpha);
}

// ---------------------------------------------------------------- lines

void AnnotationPens::renderLineFromPointAnnot(Point from, Point to) { renderLineFromPointAnnot(from, to, false); }

void AnnotationPens::renderLineFromPointDotted2(Point from, Point to)
{
    // Dimmed stamps are faint, so a second pass builds them up. Through renderLineFromPointDotted
    // this makes two passes normally and four while dimmed, and the line counters count each pass.
    renderLineFromPointAnnot(from, to, true);
    if (m_engine.properties().dimmed)
        renderLineFromPointAnnot(from, to, true);
}

void AnnotationPens::renderLineFromPointDotted(Point from, Point to)
{
    renderLineFromPointDotted2(from, to);
    renderLineFromPointDotted2(from, to);
}

void AnnotationPens::renderLineFromPointAnnot(Point P, Point Q, bool dotted)
{
    SymmetryEngine& sym = m_engine.symmetry();
    RenderBackend* backend = m_engine.backend();
    // Refused lines are counted before anything else is checked, because drawAnnotations uses the
    // count to tell whether the overlays are complete.
    if (sym.rodozidiScale != 1) {
        ++m_linesSuppressed;
        return;
    }
    if (!backend)
        return;
    ++m_linesDrawn;
    StrokeRenderer& renderer = m_engine.renderer();
    const bool dimmed = m_engine.properties().dimmed;
    backend->beginSegment();
    const double dx = Q.x - P.x, dy = Q.y - P.y;
    const float L = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    const int n = annotationSampleCount(L, renderer.mysize, dotted, dimmed);
    // Gives 0.035 for solid and 0.05 for dotted lines, and half of that while dimmed.
    const double size = (dotted ? 1.0 : 0.7) * 0.05 * (dimmed ? 0.5 : 1.0);
    const float nf = static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        // Runs from 0 to (n - 1) / n, so P gets a stamp and Q does not; with n = 2 the stamps sit
        // at the start and the middle.
        const float t = static_cast<float>(i) / nf;
        const Point S { static_cast<float>(P.x + dx * t), static_cast<float>(P.y + dy * t) };
        for (const AffineTransform& T : sym.transformations) {
            const Point image = T.apply(S);
            // Starts from zero for each image, as every image is flushed on its own.
            std::uint64_t count = 0;
            renderer.symRenderBrush(static_cast<float>(image.x), static_cast<float>(image.y), count, 0, 1, 0.1, size);
            renderer.flushToBackBufferBrush(count);
        }
    }
}

// ---------------------------------------------------------------- the redraw

AnnotationKey AnnotationPens::currentKey()
{
    // Basis vectors, design grid and background colour are not part of the key. A change to one of
    // them shows only after lastAnnotatedSym is set to -1 or a redraw is forced.
    const SymmetryEngine& sym = m_engine.symmetry();
    const PaintViewProperties& p = m_engine.properties();
    AnnotationKey key;
    key.group = sym.group;
    key.rosetteN = sym.rosetteN;
    key.rosetteMir = sym.rosetteMir;
    key.dimSymmetries = p.dimSymmetries;
    key.dimFunddamental = p.dimFunddamental;
    key.showSymmetries = p.showSymmetries;
    key.showFunddamental = p.showFunddamental;
    return key;
}

void AnnotationPens::drawAnnotations()
{
    RenderBackend* backend = m_engine.backend();
    if (!backend)
        return;
    logDebug(">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>DRAW ANNOTATIONS");
    PaintViewProperties& p = m_engine.properties();
    StrokeRenderer& renderer = m_engine.renderer();
    const int savedType = p.internalBrushType;
    const int savedLayer = renderer.activelayer;
    const AnnotationKey key = currentKey();
    // The engine invalidates by writing -1 (clearBackFull, externalClear).
    const bool current = m_drawn && m_engine.lastAnnotatedSym != -1 && *m_drawn == key;
    if (!current) {
        // The callback captures locals by reference and the suppressed count is read right after
        // the call, so perform has to finish the work before it returns.
        backend->perform([&] {
            // Layer 3 is refilled only together with its overlays, so it never
            // lies wiped while the key says they are drawn.
            backend->fillLayer(3, m_engine.bred, m_engine.bgreen, m_engine.bblue, 1);
            m_linesDrawn = 0;
            m_linesSuppressed = 0;
            p.internalBrushType = 0;
            renderer.activelayer = 3;
            m_engine.setLayer3();
            const OverlayGeometry geometry = OverlayGeometry::of(m_engine.symmetry());
            if (p.showSymmetries) {
                // Each overlay has its own dim switch, and pen and the line methods read the
                // shared dimmed flag, so it is set just before each painter runs. The regions are
                // drawn second, over the symmetry elements.
                p.dimmed = p.dimSymmetries;
                symmetries(*this, geometry);
            }
            if (p.showFunddamental) {
                p.dimmed = p.dimFunddamental;
                fundamental(*this, geometry);
            }
        });
        // Nothing shown, or lines refused at a pattern scale other than 1: the
        // next call must draw again.
        const bool complete = (p.showSymmetries || p.showFunddamental) && m_linesSuppressed == 0;
        if (complete)
            m_drawn = key;
        else
            m_drawn.reset();
        // Here 0 only means valid; the value is compared with -1 and nothing else.
        m_engine.lastAnnotatedSym = complete ? 0 : -1;
    }
    p.internalBrushType = savedType;
    backend->flushBrush();
    renderer.activelayer = savedLayer;
    switch (savedLayer) {
    case 0: m_engine.setLayer0(); break;
    case 1: m_engine.setLayer1(); break;
    case 2: m_engine.setLayer2(); break;
    case 3: m_engine.setLayer3(); break;
    default: break;
    }
}

void AnnotationPens::forceDrawAnnotations()
{
    // Spoils the validity mark, so the key comparison cannot skip the redraw.
    m_engine.lastAnnotatedSym = -1;
    drawAnnotations();
}

void AnnotationPens::redrawAnnotations()
{
    forceDrawAnnotations();
    m_engine.relayout();
}

} // namespace rodozidi
