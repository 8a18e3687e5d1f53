#include "app/ScreenLook.h"

#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/PresentationOverlay.h"
#include "platform/TextDrawing.h"
#include "platform/View.h"
#include "platform/VisualEffectView.h"
#include "pen/pages/PenColourPanel.h"
#include "pen/pages/PhoneColourBar.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace rodozidi {

namespace {

std::string number(double v)
{
    std::ostringstream out;
    out << std::lround(v * 10) / 10.0;
    return out.str();
}

std::string rectText(const Rect& r)
{
    return number(r.origin.x) + "," + number(r.origin.y) + "," + number(r.size.width) + ","
        + number(r.size.height);
}

bool shown(const View& view)
{
    for (const View* v = &view; v; v = v->superview())
        if (v->isHidden() || v->alpha() < 0.01)
            return false;
    return true;
}

bool visibleColour(const std::optional<Color>& colour, float least)
{
    return colour && colour->a >= least;
}

// A picture, a text or a ground of its own, or a subview that shows one.
bool showsSomething(const View& view)
{
    if (view.isHidden() || view.alpha() < 0.01)
        return false;
    if (visibleColour(view.backgroundColor(), 0.05f) || view.borderWidth() > 0)
        return true;
    if (const auto* button = dynamic_cast<const Button*>(&view)) {
        if (button->currentImage() || button->currentBackgroundImage() || !button->currentTitle().empty())
            return true;
    } else if (const auto* image = dynamic_cast<const ImageView*>(&view)) {
        if (image->image())
            return true;
    } else if (const auto* label = dynamic_cast<const Label*>(&view)) {
        if (!label->text().empty())
            return true;
    } else if (typeid(view) != typeid(View)) {
        // Every other kind draws itself (sliders, switches, panels).
        return true;
    }
    return std::any_of(view.subviews().begin(), view.subviews().end(),
        [](const std::shared_ptr<View>& sub) { return showsSomething(*sub); });
}

} // namespace

ScreenLook::ScreenLook(View& root, std::set<const View*> canvas, std::function<bool(View&)> takesTouches)
    : m_root(root)
    , m_canvas(std::move(canvas))
    , m_takesTouches(std::move(takesTouches))
{
    const std::function<void(View&)> visit = [&](View& view) {
        if (view.isHidden() || view.alpha() < 0.01)
            return;
        m_drawn.push_back(&view);
        for (const auto& sub : view.subviews())
            visit(*sub);
    };
    visit(m_root);
}

std::shared_ptr<View> ScreenLook::hit(Point p) const
{
    const AffineTransform rootMap = m_root.transformToSuperview();
    if (rootMap.determinant() == 0)
        return nullptr;
    return m_root.hitTest(rootMap.inverted().apply(p));
}

Rect ScreenLook::visiblePart(const View& view, const Rect& frame) const
{
    Rect visible = frame.intersection(m_root.frame());
    for (const View* v = view.superview(); v; v = v->superview())
        if (v->clipsToBounds())
            visible = visible.intersection(v->convertRect(v->bounds(), nullptr));
    if (view.clipsToBounds())
        visible = visible.intersection(frame);
    return visible;
}

bool ScreenLook::isGround(const View& view) const
{
    if (m_canvas.count(&view))
        return false;
    // The drawing's ancestors (the window's root and wrapper) are no ground.
    for (const View* c : m_canvas)
        if (c->isDescendantOf(&view))
            return false;
    // A dark glass, or a panel that draws its own box (a popover's, the pen panel's).
    if (dynamic_cast<const VisualEffectView*>(&view) || dynamic_cast<const PenColourPanel*>(&view)
        || dynamic_cast<const PresentationPanel*>(&view))
        return true;
    return visibleColour(view.backgroundColor(), 0.3f);
}

std::string ScreenLook::controlFields(View& control) const
{
    const Rect whole = control.convertRect(control.bounds(), nullptr);
    const Rect face = visiblePart(control, whole);
    std::ostringstream out;
    out << "\twhole=" << rectText(whole) << "\tshows=" << (showsSomething(control) ? 1 : 0);
    // Which control a tap on points of the face reaches, every 4 points or
    // closer (a thin strip of a long slider counts too).
    int over = 0;
    std::string overBy;
    const auto steps = [](double length) { return std::clamp(static_cast<int>(std::ceil(length / 4)), 10, 80); };
    const int columns = steps(face.width()), rows = steps(face.height());
    if (face.size.width >= 1 && face.size.height >= 1)
        for (int i = 0; i < columns; ++i)
            for (int j = 0; j < rows; ++j) {
                const Point p { face.minX() + face.width() * (i + 0.5) / columns,
                                face.minY() + face.height() * (j + 0.5) / rows };
                auto reached = hit(p);
                if (!reached || reached.get() == &control || reached->isDescendantOf(&control)
                    || control.isDescendantOf(reached.get()))
                    continue;
                // The control the tap goes to: the view reached or the
                // nearest of its ancestors that takes touches.
                View* other = reached.get();
                while (other && !m_takesTouches(*other))
                    other = other->superview();
                if (!other || other == &control || control.isDescendantOf(other))
                    continue;
                ++over;
                if (overBy.empty()) {
                    std::string name = typeid(*other).name();
                    if (const auto* button = dynamic_cast<const Button*>(other))
                        name = button->currentTitle().empty() ? Image::bundleNameOf(button->currentImage())
                                                              : button->currentTitle();
                    overBy = rectText(other->convertRect(other->bounds(), nullptr)) + " " + name;
                }
            }
    // As a share of 100, at least 1 where any point is another's.
    const int share = over == 0 ? 0 : std::max(1, over * 100 / (columns * rows));
    out << "\tover=" << share << "\toverBy=" << overBy;
    // What it stands on: the last ground drawn before it under its middle,
    // within its own panel (a screen's top views hold unrelated screens).
    const Point middle { face.midX(), face.midY() };
    const auto at = std::find(m_drawn.begin(), m_drawn.end(), &control);
    std::string ground = "-";
    const auto ownPanel = [&](const View& candidate) {
        for (const View* v = candidate.superview(); v && v != &m_root; v = v->superview())
            if (control.isDescendantOf(v))
                return true;
        return control.isDescendantOf(&candidate);
    };
    for (auto it = std::make_reverse_iterator(at); it != m_drawn.rend(); ++it) {
        View& candidate = **it;
        if (!isGround(candidate) || !shown(candidate) || !ownPanel(candidate))
            continue;
        const Rect frame = candidate.convertRect(candidate.bounds(), nullptr);
        if (frame.contains(middle)) {
            ground = rectText(frame);
            break;
        }
    }
    out << "\tground=" << ground << "\town=" << (isGround(control) ? 1 : 0);
    return out.str();
}

std::string ScreenLook::textFields(View& view) const
{
    std::string text;
    Font font;
    Rect box = view.bounds();
    TextAlignment alignment = TextAlignment::Center;
    int lines = 1;
    if (auto* label = dynamic_cast<Label*>(&view)) {
        text = label->text();
        font = label->font();
        alignment = label->textAlignment();
        lines = label->numberOfLines();
    } else if (auto* button = dynamic_cast<Button*>(&view)) {
        text = button->currentTitle();
        font = button->titleFont();
        // After a picture the title has the room right of it.
        if (const Image picture = button->currentImage()) {
            Size size = picture.size();
            if (size.width > box.width() || size.height > box.height()) {
                const double k = std::min(box.width() / size.width, box.height() / size.height);
                size = { size.width * k, size.height * k };
            }
            const double title = std::min(font.sizeOfText(text).width, box.width() - size.width);
            const double x = box.midX() - (size.width + title) / 2 + size.width;
            box = { x, box.minY(), box.maxX() - x, box.height() };
            alignment = TextAlignment::Left;
        }
    } else {
        return {};
    }
    if (text.empty())
        return {};
    const Size need = measureText(text, font, box.width(), lines);
    // Where the text is set: a single line by its alignment, centred upright.
    const double width = lines == 1 ? std::min(need.width, box.width()) : box.width();
    double x = box.minX();
    if (alignment == TextAlignment::Center)
        x = box.midX() - width / 2;
    else if (alignment == TextAlignment::Right)
        x = box.maxX() - width;
    const Rect set { x, box.midY() - need.height / 2, width, need.height };
    const Rect drawn = view.convertRect(set, nullptr);
    const Rect room = view.convertRect(box, nullptr);
    std::ostringstream out;
    // The room and the need in the view's own points (a scaled menu scales both).
    out << "\tbox=" << rectText(room) << "\troom=" << number(box.width()) << "," << number(box.height())
        << "\tneed=" << number(need.width) << "," << number(need.height)
        << "\tlines=" << lines << "\tdrawn=" << rectText(drawn) << "\tshown=" << rectText(visiblePart(view, drawn));
    return out.str();
}

} // namespace rodozidi
