// A row of dots, one a page, the current one bright. A tap on a dot asks for
// its page; a tap beside the row, left of the current dot, for the page
// before it, right of it for the page after it (value changed); setting the
// page in code sends nothing.
#pragma once

#include "platform/Control.h"

namespace rodozidi {

class PageDots : public Control {
public:
    explicit PageDots(const Rect& frame);
    int numberOfPages { 1 };
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);

    // The centre of dot `page` in the control's coordinates.
    Point dotCenter(int page) const;
    void drawRect(QPainter& painter, const Rect& rect) override;
    void endTracking(const Touch& touch, const Event& event) override;
    // The page a tap at `x` (the control's coordinates) asks for.
    int pageForTap(double x) const;

    static constexpr double kSpacing = 14;
    static constexpr double kDiameter = 7;

private:
    int m_current { 0 };
};

} // namespace rodozidi
