#include "paint/input/PaintViewInputEngine.h"

#include "paint/render/PaintViewEngine.h"

namespace rodozidi {

PaintViewProperties& PaintViewInputEngine::properties() { return m_engine.properties(); }
SymmetryEngine& PaintViewInputEngine::symmetry() { return m_engine.symmetry(); }
bool PaintViewInputEngine::metalEngine() const { return m_engine.isMetal(); }
bool PaintViewInputEngine::lowperf() const { return m_engine.lowperf; }

StrokeInputEngine::ZoomLimits PaintViewInputEngine::zoomLimits() const
{
    return { m_engine.minscale, m_engine.maxscale, m_engine.maxscale_rosette };
}

void PaintViewInputEngine::resetStrokeRenderState() { m_engine.renderer().resetStroke(); }
float PaintViewInputEngine::penAlpha() const { return m_engine.renderer().penalpha; }
void PaintViewInputEngine::setPenAlpha(float alpha) { m_engine.renderer().penalpha = alpha; }
void PaintViewInputEngine::setRendererIsPen(bool isPen) { m_engine.renderer().isPen = isPen; }
void PaintViewInputEngine::createBrush() { m_engine.createBrush(); }

void PaintViewInputEngine::renderLineFromPointCoalExp(Point p1, Point p2, Point p3, Point p4, bool first, bool singleton)
{
    m_engine.renderLineFromPointCoalExp(p1, p2, p3, p4, first, singleton);
}

int PaintViewInputEngine::layerNumber() const { return m_engine.layerNumber(); }
void PaintViewInputEngine::createBackup() { m_engine.createBackup(); }
void PaintViewInputEngine::relayout() { m_engine.relayout(); }

void PaintViewInputEngine::smrelayout() { m_engine.smrelayout(); }

void PaintViewInputEngine::setActiveTouchCount(int count)
{
    m_engine.activeTouches = count;
}

} // namespace rodozidi
