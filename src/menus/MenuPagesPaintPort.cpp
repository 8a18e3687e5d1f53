/*
 * Passes each request straight to the paint view or its symmetry engine and keeps no copy, so a
 * read gives the present value.
 */
#include "menus/MenuPagesPaintPort.h"

#include "paint/MyPaintViewProt.h"
#include "symmetry/SymmetryEngine.h"

namespace rodozidi {

PaintViewProperties& PaintViewPagePort::properties() { return m_view.properties(); }
void PaintViewPagePort::relayout() { m_view.relayout(); }
void PaintViewPagePort::redrawAnnotations() { m_view.redrawAnnotations(); }
double PaintViewPagePort::shear() const { return m_view.symmetry().shear; }
double PaintViewPagePort::squeeze() const { return m_view.symmetry().squeeze; }
// Only stores the number; geometryChanged has to follow, once for both values if shear and squeeze
// change together.
void PaintViewPagePort::setShear(double shear) { m_view.symmetry().shear = shear; }
void PaintViewPagePort::setSqueeze(double squeeze) { m_view.symmetry().squeeze = squeeze; }
void PaintViewPagePort::geometryChanged() { m_view.symmetry().geometryChanged(); }
void PaintViewPagePort::setDesignMode() { m_view.symmetry().setDesignMode(); }

} // namespace rodozidi
