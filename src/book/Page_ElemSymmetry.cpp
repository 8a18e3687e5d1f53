/*
 * Lays out four touch demos, each with its caption, and a closing text below them. Both layouts
 * use the makeDemo helper, which creates the view, scales it, gives it its picture and adds it to
 * the container. The tablet shows the demos at full size, while the phone keeps the same view
 * sizes and shrinks them.
 */
#include "book/Page_ElemSymmetry.h"

#include "book/SymmetryExplain.h"
#include "platform/LocalizedStrings.h"
#include "platform/TextView.h"

namespace rodozidi {

namespace {

// Demo must be SymmetryExplain or derive from it, because the page stores each result in a pointer
// to that type. The container is a parameter because the tablet adds to the page itself and the
// phone to its action view.
template<class Demo>
std::shared_ptr<Demo> makeDemo(const Rect& frame, double scale, const char* picture, View& container)
{
    auto demo = View::make<Demo>(frame);
    if (scale != 1)
        demo->setTransform(AffineTransform::makeScale(scale, scale));
    demo->setIm(Image::named(picture));
    container.addSubview(demo);
    return demo;
}

} // namespace

std::string Page_ElemSymmetry::headLine() const { return localized("Math_2_Head"); }

void Page_ElemSymmetry::buildView()
{
    Page::buildView();
    const double off = zoll11 ? 45 : 0;
    translation = makeDemo<SymmetryExplain>({ 560 + off, 70, 500, 100 }, 1, "Foot.png", *this);
    addText(localized("Math_2_T2"), { 560 + off, 170 });
    glide = makeDemo<ExplainGlide>({ 560 + off, 230, 500, 100 }, 1, "Foot.png", *this);
    addText(localized("Math_2_T3"), { 560 + off, 330 });
    reflection = makeDemo<ExplainReflection>({ 560 + off, 390, 200, 200 }, 1, "Hand.png", *this);
    addText(localized("Math_2_T4"), { 560 + off, 590 });
    rotation = makeDemo<ExplainRotation>({ 800 + off, 390, 200, 200 }, 1, "Hand.png", *this);
    addText(localized("Math_2_T5"), { 800 + off, 590 });
    addText(localized("Math_2_T1"), { 560 + off, 640 });
}

void Page_ElemSymmetry::buildViewiPhone()
{
    Page::buildViewiPhone();
    action->setBackgroundColor(Color::black());
    View& a = *action;
    translation = makeDemo<SymmetryExplain>({ -80, 10, 500, 100 }, 0.7, "Foot.png", a);
    addText(localized("Math_2_T2"), { 0, 90 }, 14, a);
    glide = makeDemo<ExplainGlide>({ -80, 120, 500, 100 }, 0.7, "Foot.png", a);
    addText(localized("Math_2_T3"), { 0, 200 }, 14, a);
    // Scaling is about the centre, so the frame is not what the reader sees: centred on (70, 280),
    // the 200 square shrinks to 120 and covers x 10 to 130 and y 220 to 340.
    reflection = makeDemo<ExplainReflection>({ -30, 180, 200, 200 }, 0.6, "Hand.png", a);
    addText(localized("Math_2_T4"), { 0, 330 }, 14, a);
    rotation = makeDemo<ExplainRotation>({ 140, 170, 200, 200 }, 0.6, "Hand.png", a);
    addText(localized("Math_2_T5"), { 170, 330 }, 14, a);
    addText(localized("Math_2_T1"), { 0, spread + 365.0 }, 14, a);
}

} // namespace rodozidi
