/*
 * Draws the pen panel and turns taps on it into changes of the shared pen controls. Each drawing
 * paints the border, the dots unless they are covered, the group labels and the slider numbers,
 * and stores the dot centres that the touch handler later measures against. A tap changes the
 * selected slot or the colour class in the controls and asks for a redraw, so the picture follows
 * the controls and keeps no copy of the pen's colours. A tap at the left edge starts an animation,
 * and the controls' open state changes when that animation ends.
 */
#include "pen/pages/PenColourPanel.h"

#include "pen/HueShift.h"
#include "pen/MyControls.h"
#include "pen/PenNumbers.h"
#include "pen/pages/DynamicPenControl.h"
#include "pen/pages/PenPagesMaster.h"
#include "pen/pages/PenPainting.h"
#include "platform/Animation.h"
#include "platform/Touch.h"
#include "platform/UserDefaults.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr Color kPanelNumberBlue { 0.3f, 0.5f, 1.0f, 1.0f };

} // namespace

PenColourPanel::PenColourPanel(MyControls& controls, const Rect& frame) : View(frame), m_controls(controls)
{
    setBackgroundColor(std::nullopt);
    opaque = false;
    // The first panel to come registers itself with the controls; a later one leaves that entry
    // alone. The controls are held by reference, so the lifetime token is kept to tell the
    // destructor whether they still exist.
    if (!m_controls.panel)
        m_controls.panel = this;
    m_controlsLifetime = m_controls.lifetime();
}

PenColourPanel::~PenColourPanel()
{
    // The token is tested first because m_controls must not be read once the controls are gone.
    // The comparison leaves another panel's registration in place.
    if (!m_controlsLifetime.expired() && m_controls.panel == this)
        m_controls.panel = nullptr;
}

bool PenColourPanel::eraser() const
{
    return master && master->eraseMode();
}

bool PenColourPanel::zoll11() const
{
    return UserDefaults::standard().boolForKey("zoll11");
}

void PenColourPanel::setNeedsDisplayInRect(const Rect& rect)
{
    // The rectangle is just noted for dirtyRects(); the whole view is redrawn and drawRect empties
    // the list.
    m_dirty.push_back(rect);
    View::setNeedsDisplay();
}

void PenColourPanel::drawRect(QPainter& painter, const Rect&)
{
    m_dirty.clear();
    drawBorder(painter);
    if (!m_dotsCovered)
        drawColorDots(painter, m_controls.selectedCol());
    drawGroupName(m_controls.selectedGroup);
    drawNumbers(painter);
}

void PenColourPanel::drawBorder(QPainter& painter)
{
    const double h = frame().height();
    const double b = zoll11() ? 50 : 0;
    // The outline is left open at the right: filling closes it by itself, while the stroke draws
    // no line there. arcTo joins the current point to the arc's start, which gives the straight
    // top edge from x 600 to 15.
    QPainterPath edge;
    edge.moveTo(kPanelRight, 5);
    edge.arcTo(QRectF(5, 5, 20, 20), 90, 90);
    edge.lineTo(5, h - 30 + b);
    edge.arcTo(QRectF(5, h - 25 + b, 20, 20), 180, 90);
    edge.lineTo(kPanelRight, h - 5 + b);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(edge, toQColor(Color::grey(0.06f)));
    painter.setPen(roundPen(Color::grey(0.4f), 0.5));
    painter.drawPath(edge);
    painter.setPen(roundPen(Color::grey(0.3f), 1));
    const double mid = (h + b) / 2;
    for (double x : { 8.0, 11.0, 14.0 })
        painter.drawLine(QPointF(x, mid - 20), QPointF(x, mid + 20));
}

void PenColourPanel::drawColorDots(QPainter& painter, int selected)
{
    PenPaintView* pv = master ? master->penPaintView() : nullptr;
    // The count is refreshed here and reused by touchesBegan to step the class index. Without a
    // paint view the last known count stays.
    if (pv)
        m_controls.numberSymColors = pv->numberOfColors();
    const int n = m_controls.numberSymColors;
    const int shift = m_controls.shiftindex;
    const bool erasing = eraser();
    m_ring.clear();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Slots run row by row: row 1, column 2 is slot 6 with its centre at (180, 120).
            const int k = j + 4 * i;
            const Point centre { 60.0 + 60 * j, 65.0 + 55 * i };
            const RGBA base = m_controls.displayColorAt(k);
            // The double remainder keeps the class within 0 to n - 1 even for a negative index, so
            // -1 with n = 3 gives 2. With n = 0 the division is skipped.
            const int q = n > 0 ? ((shift % n) + n) % n : 0;
            // The class is a fraction of the way round, scaled by the slot's entry in the shift
            // table: class 1 of 4 shifts by 0.25 times that entry. With fewer than two classes the
            // base colour stays.
            const RGBA fill = n > 1 ? shiftRGBColor(base, double(q) / n * m_controls.shifts().at(k, q)) : base;
            const bool ring = n >= 2 && k == selected && k != 10 && k != 11;
            if (ring) {
                // The angle is measured from straight down, since sine goes to x, cosine to y, and
                // y grows downwards. Three classes therefore start at the top; two, or four and
                // more, start at the upper left.
                const double t0 = n == 2 ? -3 * kPi / 4 : n == 3 ? kPi : 5 * kPi / 4;
                // The dots overlap, so the loop counts down to draw the current class last and on
                // top. With n = 3 and index 1 the order is 0, 2, 1, and m_ring keeps that order.
                for (int u = n - 1; u >= 0; --u) {
                    const int a = (u + shift % n + n) % n;
                    const double t = 2 * kPi * a / n + t0;
                    const Point c { centre.x + 15 * std::sin(t), centre.y + 15 * std::cos(t) };
                    const RGBA classColour = shiftRGBColor(base, double(a) / n * m_controls.shifts().at(k, a));
                    const bool light = a == shift && !erasing;
                    outlinedDot(painter, c, 30, classColour.toColor(), light ? 0.9f : 0.3f);
                    m_ring.push_back({ a, c, light });
                }
            } else {
                // While erasing, the selected dot keeps the dim outline, as no colour is in use.
                const bool light = k == selected && !erasing;
                outlinedDot(painter, centre, 40, fill.toColor(), light ? 0.9f : 0.3f);
            }
            // Under a ring, too, the slot's own centre is stored, so the touch target does not
            // move with the class dots.
            m_colsPos[static_cast<std::size_t>(k)] = centre;
        }
    }
}

void PenColourPanel::drawGroupName(int group)
{
    // The labels are made at the first drawing and not in the constructor, because master is
    // linked after construction and decides their orientation.
    if (!m_labc) {
        auto make = [this](const Rect& frame) {
            auto label = View::make<Label>(frame);
            label->setTextColor(Color::grey(1, 0.6f));
            label->setBackgroundColor(std::nullopt);
            label->setFont(Font::systemFont(13));
            addSubview(label);
            return label;
        };
        // Between the export and the rosette buttons; in portrait under the group buttons.
        m_labc = make({ 124, 593, 100, 18 });
        m_lab1c = make({ 124, 613, 100, 18 });
        if (master && master->isPortrait()) {
            m_labc->setTransform(AffineTransform::makeRotation(-kPi / 2).concat(AffineTransform::makeTranslation(7, 93)));
            m_lab1c->setTransform(AffineTransform::makeRotation(-kPi / 2).concat(AffineTransform::makeTranslation(27, 73)));
        }
    }
    // On a solid the plane group's name would be the wrong one.
    const bool named = m_controls.showNames && !m_controls.sphereMode && group >= 0 && group <= 16;
    // With names off, on a solid, or for a group outside 0 to 16 both texts are empty, which
    // blanks the labels without removing them.
    const std::string name = named ? "Name: " + std::string(m_controls.groupName()) : "";
    const std::string orbifold = named ? "Orbifold: " + std::string(m_controls.orbifoldSymbol()) : "";
    // Drawn on every frame: setting the same texts again would mark the
    // tree changed and ask for the next frame, for ever.
    if (m_labc->text() == name && m_lab1c->text() == orbifold)
        return;
    m_labc->setText(name);
    m_lab1c->setText(orbifold);
    // The tablet's rosette button stands 95 points to the right of the labels'
    // start: a longer text is set smaller (both alike) rather than run under it.
    double size = 16;
    // Measuring also sets the font, so once both labels fit they already carry the same size. The
    // offered width of 1000 lets the text report its natural width, which is then held against
    // kLabelRoom.
    const auto fits = [this, &size] {
        for (const auto& label : { m_labc, m_lab1c }) {
            label->setFont(Font::systemFont(size));
            if (label->sizeThatFits({ 1000, 100 }).width > kLabelRoom)
                return false;
        }
        return true;
    };
    while (size > 9 && !fits())
        size -= 1;
}

std::vector<std::string> PenColourPanel::numberTexts() const
{
    if (!master || !master->geoModeOn() || master->isPortrait())
        return {};
    const MyControls& c = m_controls;
    // The order fixes the rows in drawNumbers: darkness is row 2 and stands at y = 245 + 76 = 321.
    // Size is converted by sizeRowValue first; the other four are used as they are.
    return { percentText(sizeRowValue(c.size)), percentText(c.sat), percentText(c.dark), percentText(c.alp),
             percentText(c.blur) };
}

void PenColourPanel::drawNumbers(QPainter& painter)
{
    const std::vector<std::string> texts = numberTexts();
    for (std::size_t row = 0; row < texts.size(); ++row) {
        // Where the dynamic buttons stand, which geometry mode hides: inside
        // the panel's part that an open tool column leaves free.
        const Rect place { 248, 245 + 38.0 * static_cast<double>(row), 30, 14 };
        drawPlainText(painter, place, texts[row], Font::systemFont(10), kPanelNumberBlue);
    }
}

void PenColourPanel::setDotsCovered(bool covered)
{
    if (covered == m_dotsCovered)
        return;
    m_dotsCovered = covered;
    setNeedsDisplay();
}

void PenColourPanel::touchesBegan(const TouchSet& touches, const Event&)
{
    // A running stroke must not have its colour or the panel's place changed under it.
    if ((master && master->inStroke()) || touches.empty())
        return;
    const Point p = touches.front()->locationInView(this);
    const double h = frame().height();
    // While the panel is in, just the middle 300 points of the strip react, for a height of 640
    // those between 170 and 470; once it is out the full height does. The return keeps touches in
    // the strip from reaching the first column of dots, whose circles begin at x = 40.
    if (p.x < 50) {
        if (!m_controls.on || (p.y > h / 2 - 150 && p.y < h / 2 + 150))
            sideClick();
        return;
    }
    for (int k = 0; k < kDots && !m_dotsCovered; ++k) {
        const Point d = m_colsPos[static_cast<std::size_t>(k)] - p;
        // The limit is a distance of 20, the radius of a plain dot. Centres are at least 55 apart,
        // so one touch meets at most one slot.
        if (d.x * d.x + d.y * d.y >= 400)
            continue;
        // The eraser state is read before eraseModeOff changes it. A tap on the selected slot
        // while erasing thus returns to the pen without moving the class on.
        const bool erasing = eraser();
        // This must come before setSelectedCol, or each first tap would count as a second one. The
        // index wraps, from 2 to 0 with three classes, and the count test avoids a remainder by
        // zero.
        if (k == m_controls.selectedCol() && !erasing && m_controls.numberSymColors > 0)
            m_controls.shiftindex = (m_controls.shiftindex + 1) % m_controls.numberSymColors;
        m_controls.setSelectedCol(k);
        if (master) {
            master->eraseModeOff();
            master->colorChanged();
        }
        // An open colour menu is moved to the same slot, so that it does not go on editing the
        // previous one.
        if (auto* menu = m_controls.colorController; menu && menu->active()) {
            menu->setCurrentCol(k);
            menu->setNeedsDisplay();
        }
        setNeedsDisplay();
        adaptSlider();
    }
}

void PenColourPanel::sideClick()
{
    if (master && master->inStroke())
        return;
    std::shared_ptr<ImageView> arrow = dynamicPen ? dynamicPen->dynArrow() : nullptr;
    const std::shared_ptr<View> container = master ? master->menuContainer() : nullptr;
    const bool portrait = master && master->isPortrait();
    // The direction is fixed now and captured by both closures, since m_controls.on changes when
    // the animation completes.
    const bool slideOut = m_controls.on;
    const bool z11 = zoll11();
    double x = 260;
    if (slideOut) {
        // The arrow's height is saved on the way out and used again on the way back, so the slide
        // moves it sideways without losing its vertical place.
        dynArrowOldY = arrow ? static_cast<float>(arrow->transform().ty) : 0.0f;
    } else {
        x = master && master->proActive() ? -40 : 0;
        if (arrow)
            arrow->setAlpha(0);
    }
    // shared_from_this needs the panel to be owned by a shared_ptr. The completion holds it
    // weakly, so a panel destroyed during the slide is not touched afterwards.
    auto self = std::static_pointer_cast<PenColourPanel>(shared_from_this());
    animate(
        0.3,
        [this, arrow, container, portrait, slideOut, z11, x] {
            setAlpha(slideOut ? 0.5 : 1.0);
            // The plain slide is a shift by x; under zoll11 the panel is also scaled to 0.93 and
            // goes out by 250 instead of 260.
            AffineTransform move = AffineTransform::makeTranslation(x, 0);
            if (z11)
                move = AffineTransform::makeScale(0.93, 0.93).concat(AffineTransform::makeTranslation(slideOut ? 250 : x, 0));
            setTransform(move);
            // In portrait the menu container goes to a fixed place; otherwise it travels with the
            // panel.
            if (container)
                container->setTransform(portrait ? AffineTransform::makeTranslation(38, 4) : AffineTransform::makeTranslation(x, 0));
            if (dynamicPen)
                dynamicPen->refreshArrowSilentRevert();
            if (arrow) {
                arrow->setTransform(AffineTransform::makeTranslation(x, dynArrowOldY));
                arrow->setAlpha(0);
            }
        },
        [weak = std::weak_ptr<PenColourPanel>(self), slideOut](bool) {
            if (auto panel = weak.lock())
                panel->m_controls.on = !slideOut;
        });
}

void PenColourPanel::sliderHueAction(Slider* slider)
{
    if (!slider)
        return;
    // The slider gives the hue alone; saturation and brightness are stored at their full value.
    const RGBA colour(Color::fromHSB(slider->value(), 1, 1));
    m_controls.setColAt(m_controls.selectedCol(), colour);
    setNeedsDisplay();
}

void PenColourPanel::adaptSlider()
{
    const auto slider = hueSlider.lock();
    if (!slider)
        return;
    const HSBA hsb = toHSBA(m_controls.getColAt(m_controls.selectedCol()));
    // Red lies at both ends of the hue circle, so a hue such as 0.995 is put at 0 to keep the
    // thumb from jumping to the far end.
    const double hue = hsb.h > 0.99 ? 0 : hsb.h;
    // Black, white and greys have no meaningful hue: the slider is dimmed and its value left where
    // it was.
    if (hsb.b == 0 || hsb.s == 0) {
        animate(0.5, [slider] { slider->setAlpha(0.2); });
    } else {
        animate(0.5, [slider, hue] {
            slider->setAlpha(0.6);
            slider->setValue(static_cast<float>(hue));
        });
    }
}

} // namespace rodozidi
