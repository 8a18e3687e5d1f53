/*
 * Plays the start: a splash fades out, the pen panel slides to its place, the controls are
 * switched on, the drawing is opened, and a welcome text may fade in and out. Each stage is
 * started by the completion of the animation before it, from introSequence through moveControls
 * and slideEnded to welcomeSequence. The completions of the first two animations hold a plain
 * `this`, so the object has to outlive them. The welcome views are remembered weakly, which lets
 * an opening book take them off the screen early.
 */
#include "app/IntroSequence.h"

#include "app/MainBook.h"
#include "app/OrientationLayout.h"
#include "app/RodozidiViewController.h"
#include "app/WidgetMakers.h"
#include "book/ExplanationView.h"
#include "paint/render/PaintViewEngine.h"
#include "pen/MyControls.h"
#include "platform/Animation.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/LocalizedStrings.h"
#include "platform/TextView.h"

namespace rodozidi {

IntroSequence::IntroSequence(RodozidiViewController& controller, std::function<void()> adjustUI,
                             std::function<bool()> openDrawing)
    : m_c(controller), m_adjustUI(std::move(adjustUI)), m_openDrawing(std::move(openDrawing))
{
}

void IntroSequence::introSequence()
{
    // With zoll11 the panel is at its resting place from the start; otherwise it waits 400 to the
    // right, and moveControls slides it in.
    if (auto panel = m_c.controlsPanel.lock())
        panel->setTransform(m_c.zoll11 ? penPanelRest(true) : AffineTransform::makeTranslation(400, 0));
    // The container turns to a portrait screen: the splash in it covers
    // the screen at every angle of the turn (a square the canvas's diagonal wide).
    Rect frame { -128, -256, 1280, 1280 };
    // The phone's splash covers the whole phone canvas, leaving no band below.
    if (m_c.iPhone)
        frame = { { 0, 0 }, m_c.canvas };
    auto splash = View::make<ImageView>(frame);
    splash->setImage(Image::named("BackPic.png"));
    splash->setContentMode(ContentMode::ScaleAspectFill);
    splash->setClipsToBounds(true);
    m_splash = splash;
    if (auto wrapper = m_c.noRotateWrapper.lock())
        wrapper->addSubview(splash);
    // Weak in the completion: the splash's own animation holds it.
    animate(1.0, 1.0, AnimationCurve::EaseInOut, [splash] { splash->setAlpha(0); },
            [this, weak = std::weak_ptr<View>(splash)](bool) {
                if (auto s = weak.lock())
                    s->removeFromSuperview();
                // Outside the test on purpose: the intro has to go on even when the splash is
                // already gone.
                moveControls();
            });
}

void IntroSequence::moveControls()
{
    const bool tablet = !m_c.iPhone;
    const std::string t1 = LocalizedStrings::localized("Intro1");
    const std::string t2 = LocalizedStrings::localized("Intro2");
    const std::string t3 = LocalizedStrings::localized("Intro3");
    const int big = tablet ? 30 : 20;
    const int small = tablet ? 24 : 18;
    const double w1 = WidgetMakers::measureText(t1, "Futura", big);
    const double w2 = WidgetMakers::measureText(t2, "Futura", small);
    const double w3 = WidgetMakers::measureText(t3, "Futura", small);
    const double cx = tablet ? 380 : 140;
    // Centres the row of text, icon and text on cx, with 55 allowed for the icon. On a tablet with
    // w2 = 200 and w3 = 100, x2 is 380 - 355 / 2 = 202.5 and the row ends at 557.5, equally far
    // from 380.
    const double x2 = cx - (w2 + w3 + 55) / 2;
    const double y1 = tablet ? 300 : 100;
    const double y2 = tablet ? 400 : 170;
    View* root = m_c.view().get();
    std::array<std::shared_ptr<View>, 4> views;
    views[0] = WidgetMakers::addText(t1, { cx - w1 / 2, y1, 300, 60 }, "Futura", big, root);
    views[1] = WidgetMakers::addText(t2, { x2, y2, 500, 60 }, "Futura", small, root);
    auto icon = View::make<ImageView>(Rect { x2 + w2 + 5, y2 - 6, 55, 55 });
    icon->setImage(Image::named("TipIcon2.png"));
    icon->userInteractionEnabled = false;
    if (root)
        root->addSubview(icon);
    views[2] = icon;
    views[3] = WidgetMakers::addText(t3, { x2 + w2 + 55, y2, 500, 60 }, "Futura", small, root);
    // The views are already in the root view, so they are made transparent at once and stay unseen
    // until welcomeSequence fades them in.
    for (std::size_t i = 0; i < views.size(); ++i) {
        views[i]->setAlpha(0);
        m_welcome[i] = views[i];
    }
    auto panel = m_c.controlsPanel.lock();
    const bool zoll11 = m_c.zoll11;
    // The completion keeps strong pointers to the four views, so they still exist when slideEnded
    // either shows or removes them.
    animate(0.5, 0, AnimationCurve::EaseOut, [panel, zoll11] {
        if (panel)
            panel->setTransform(penPanelRest(zoll11));
    }, [this, views](bool) { slideEnded(views); });
}

void IntroSequence::slideEnded(const std::array<std::shared_ptr<View>, 4>& views)
{
    if (m_c.myPaintView)
        m_c.myPaintView->properties().fullBlock = false;
    if (m_c.myControls)
        m_c.myControls->on = true;
    if (!m_c.iPhone && m_adjustUI)
        m_adjustUI();
    // Already set when m_openDrawing runs. That call stands before the book test, so the drawing
    // is opened even with a book on the screen; the other order would skip it.
    m_finished = true;
    // A book opened during the intro keeps the screen: no welcome over it.
    if (m_openDrawing && m_openDrawing() && !bookIsOpen()) {
        welcomeSequence(views);
        return;
    }
    // No welcome is due, and the still transparent views would otherwise stay in the root view.
    for (const auto& v : views)
        v->removeFromSuperview();
}

// A book counts as open only while it has a superview; one that exists but is off the screen does
// not.
bool IntroSequence::bookIsOpen() const
{
    return m_c.book && m_c.book->book() && m_c.book->book()->superview();
}

// Expired pointers are skipped, so a call before the texts are made, or after they are destroyed,
// does nothing.
void IntroSequence::removeWelcome()
{
    for (const auto& weak : m_welcome)
        if (auto v = weak.lock())
            v->removeFromSuperview();
}

void IntroSequence::bookOpened() { removeWelcome(); }

// Runs three nested animations: the title fades in over 1 second, the other three views follow
// after a pause of 0.5, and after another 1.5 all four fade out over 2 and are removed. Together
// that takes about 6 seconds.
void IntroSequence::welcomeSequence(const std::array<std::shared_ptr<View>, 4>& shown)
{
    // Weak in the completions: each runs from an animation of these views.
    std::array<std::weak_ptr<View>, 4> views;
    for (std::size_t i = 0; i < views.size(); ++i)
        views[i] = shown[i];
    // Applies a change to the views from an index on: 1 leaves out the title, 0 takes all four. It
    // holds its own copy of the weak pointers, since the animations run on after this method
    // returns, and it passes over views that are gone.
    const auto each = [views](std::size_t from, const std::function<void(View&)>& change) {
        for (std::size_t i = from; i < views.size(); ++i)
            if (auto v = views[i].lock())
                change(*v);
    };
    const auto first = views[0];
    animate(1.0, 0, AnimationCurve::EaseOut, [first] {
        if (auto v = first.lock())
            v->setAlpha(1);
    }, [each](bool) {
        animate(1.0, 0.5, AnimationCurve::EaseOut, [each] { each(1, [](View& v) { v.setAlpha(1); }); }, [each](bool) {
            animate(2.0, 1.5, AnimationCurve::EaseOut, [each] { each(0, [](View& v) { v.setAlpha(0); }); },
                    [each](bool) { each(0, [](View& v) { v.removeFromSuperview(); }); });
        });
    });
}

} // namespace rodozidi
