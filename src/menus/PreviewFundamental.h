// The tools page's lattice preview: while the squeeze and shear sliders move,
// two outlines show what the pending values do to a lattice cell before they
// are applied: on the left squeezed and sheared, on the right only squeezed.
#pragma once

#include "platform/View.h"

#include <array>

namespace rodozidi {

// Where the preview reads the pending lattice values (-1 to 1 each).
class LatticePreviewSource {
public:
    virtual ~LatticePreviewSource() = default;
    virtual double squeeze() const = 0;
    virtual double shear() const = 0;
};

class PreviewFundamental : public View {
public:
    using View::View;

    // Not owned: the main screen outlives its tools page.
    LatticePreviewSource* master { nullptr };
    void setMaster(LatticePreviewSource* source) { master = source; }

    using Outline = std::array<Point, 4>;
    // The two cells for these values, corners in drawing order.
    static Outline shearedCell(double squeeze, double shear);
    static Outline squeezedCell(double squeeze);

    void drawRect(QPainter& painter, const Rect& rect) override;
};

} // namespace rodozidi
