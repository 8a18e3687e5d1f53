// What the tools, effects and background pages ask of the paint view: its
// plain properties, recomposing the screen, the overlays, and the lattice of
// the symmetry engine. PaintViewPagePort answers it for a real paint view;
// tests give a recording one.
#pragma once

#include "paint/PaintViewProperties.h"

namespace rodozidi {

class MyPaintViewProt;

class MenuPagesPaintPort {
public:
    virtual ~MenuPagesPaintPort() = default;

    virtual PaintViewProperties& properties() = 0;
    // Composes the layers, overlays and relief and presents them.
    virtual void relayout() = 0;
    // Background reset, overlays drawn as the four flags say, screen recomposed.
    virtual void redrawAnnotations() = 0;

    // The lattice the drawing uses (not the pending values of the sliders).
    virtual double shear() const = 0;
    virtual double squeeze() const = 0;
    virtual void setShear(double shear) = 0;
    virtual void setSqueeze(double squeeze) = 0;
    // Rebuilds the lattice from shear and squeeze, re-maps and redraws the strokes.
    virtual void geometryChanged() = 0;
    // Locks or frees the lattice family after the "design" default changed.
    virtual void setDesignMode() = 0;
};

class PaintViewPagePort final : public MenuPagesPaintPort {
public:
    explicit PaintViewPagePort(MyPaintViewProt& view) : m_view(view) {}

    PaintViewProperties& properties() override;
    void relayout() override;
    void redrawAnnotations() override;
    double shear() const override;
    double squeeze() const override;
    void setShear(double shear) override;
    void setSqueeze(double squeeze) override;
    void geometryChanged() override;
    void setDesignMode() override;

private:
    MyPaintViewProt& m_view;
};

} // namespace rodozidi
