// The lattice-cell preview of the tools page: a squeezed and sheared cell
// beside a squeezed one, drawn for the pending values the master holds.
#pragma once

#include "platform/View.h"

#include <functional>

namespace rodozidi {

class ToolControllerPreviewStandIn : public View {
public:
    struct Lattice {
        double squeeze { 0 };
        double shear { 0 };
    };
    using Source = std::function<Lattice()>;

    explicit ToolControllerPreviewStandIn(const Rect& frame = {}) : View(frame) {}
    void setSource(Source source) { m_source = std::move(source); }
    void drawRect(QPainter& painter, const Rect& rect) override;

private:
    Source m_source;
};

} // namespace rodozidi
