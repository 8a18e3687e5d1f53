/*
 * Draws the phone's colour dots as a column or a grid and selects the slot under a tap. The layout
 * is worked out by dotOrigin for drawing and for the hit test alike, while touchesBegan uses the
 * centres stored by the last drawing.
 */
#include "pen/pages/PhoneColourBar.h"

#include "pen/MyControlsIPhone.h"
#include "pen/pages/PenPagesMaster.h"
#include "pen/pages/PenPainting.h"
#include "platform/Touch.h"
#include "platform/UserDefaults.h"

#include <QPainter>

namespace rodozidi {

PhoneColourBar::PhoneColourBar(MyControlsIPhone& controls, const Rect& frame) : View(frame), m_controls(controls)
{
    setBackgroundColor(std::nullopt);
    opaque = false;
    if (!m_controls.panel)
        m_controls.panel = this;
    // The controls are held by reference; this token tells the destructor whether they may still
    // be read.
    m_controlsLifetime = m_controls.lifetime();
}

PhoneColourBar::~PhoneColourBar()
{
    if (!m_controlsLifetime.expired() && m_controls.panel == this)
        m_controls.panel = nullptr;
}

Point PhoneColourBar::dotOrigin(int i, int dots, bool grid, bool faceID)
{
    if (grid) {
        // The grid fills row by row: with seven columns dot 8 is in row 1, column 1, at (60, 70);
        // with six it is in column 2, at (105, 70).
        const int columns = faceID ? 7 : 6;
        return { 15.0 + 45 * (i % columns), 25.0 + 45 * (i / columns) };
    }
    // The offset moves the whole column down according to its count, so dot 0 starts at y = 25
    // with 14 dots, at 10 with 12 and at 5 with 10.
    const double offset = dots == 14 ? 20 : dots == 12 ? 5 : 0;
    return { 8, 5 + 39.0 * i + offset };
}

void PhoneColourBar::drawRect(QPainter& painter, const Rect&)
{
    const UserDefaults& defaults = UserDefaults::standard();
    const bool faceID = defaults.boolForKey("faceID");
    // The device flags are refreshed before the count is read for this drawing.
    m_controls.setDeviceFlags(faceID, defaults.boolForKey("iPhone5"));
    const int dots = m_controls.dotCount();
    const bool grid = gridShown();
    const int selected = m_controls.selectedCol();
    // A selected slot that has no dot on the bar gives -1, which matches no index, so no dot is
    // lit.
    m_highlighted = m_controls.onBar(selected) ? selected : -1;
    for (int i = 0; i < dots; ++i) {
        const Point o = dotOrigin(i, dots, grid, faceID);
        outlinedDot(painter, { o.x + 15, o.y + 15 }, 30, m_controls.displayColorAt(i).toColor(),
                    i == m_highlighted ? 0.9f : 0.3f);
        // The array has kMaxDots places, so the dot count must not exceed 14.
        m_colsPos[static_cast<std::size_t>(i)] = { o.x + 15, o.y + 15 };
    }
}

int PhoneColourBar::dotCount() const { return m_controls.dotCount(); }

bool PhoneColourBar::gridShown() const { return master && (master->sphereActive() || master->eggActive()); }

bool PhoneColourBar::pointInside(Point point, const Event* event) const
{
    if (!gridShown())
        return View::pointInside(point, event);
    const UserDefaults& defaults = UserDefaults::standard();
    const int dots = m_controls.dotCount();
    for (int i = 0; i < dots; ++i) {
        const Point d = dotOrigin(i, dots, true, defaults.boolForKey("faceID")) + Point { 15, 15 } - point;
        if (d.x * d.x + d.y * d.y < 400)
            return true;
    }
    return false;
}

void PhoneColourBar::touchesBegan(const TouchSet& touches, const Event&)
{
    if (touches.empty())
        return;
    const Point p = touches.front()->locationInView(this);
    for (int i = 0; i < m_controls.dotCount(); ++i) {
        const Point d = m_colsPos[static_cast<std::size_t>(i)] - p;
        // The reach is 20, five more than the dot's radius. Column dots stand 39 apart, so a touch
        // midway is within reach of both; the loop runs on and the later dot stays selected.
        if (d.x * d.x + d.y * d.y < 400) {
            m_controls.setSelectedCol(i);
            setNeedsDisplay();
        }
    }
}

} // namespace rodozidi
