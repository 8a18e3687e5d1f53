/*
 * Slider moves become pen settings here, and each move refreshes the caption, the stroke preview
 * and the range bars beside the knob. Everything is keyed by a property code: 1 to 4 have a slider
 * row with two bars, while blur uses 0 and has none. A slider handler passes its code to changed,
 * which updates the pen before anything is redrawn from it. The widgets belong to the controller
 * and may be absent, so they are tested before use. makeRangeBars has to run before the bars can
 * be placed or shown.
 */
#include "app/PenSliders.h"

#include "app/GeometryModeStandIn.h"
#include "app/RodozidiViewController.h"
#include "menus/MyMenuContainer.h"
#include "menus/PresetView.h"
#include "paint/render/PaintViewEngine.h"
#include "pen/DynamicPen.h"
#include "pen/MyControls.h"
#include "pen/pages/DynamicPenControl.h"
#include "pen/preview/StrokePreview.h"
#include "platform/Animation.h"
#include "platform/LocalizedStrings.h"
#include "platform/Slider.h"
#include "platform/TextView.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace rodozidi {

namespace {

// The bars' colour.
constexpr Color kBarColour { 0.3f, 0.5f, 1.0f, 1.0f };

// Member pointers rather than widgets, so the static table can be resolved against the controller
// at each use. The slider is held weakly and must be locked; the bars are shared.
struct SliderRow {
    std::weak_ptr<Slider> RodozidiViewController::*slider;
    std::shared_ptr<View> RodozidiViewController::*left;
    std::shared_ptr<View> RodozidiViewController::*right;
};

// Property code 1 size .. 4 opacity.
const SliderRow kRows[] = {
    { &RodozidiViewController::sizeSlider, &RodozidiViewController::sizeBar1, &RodozidiViewController::sizeBar2 },
    { &RodozidiViewController::satSlider, &RodozidiViewController::satBar1, &RodozidiViewController::satBar2 },
    { &RodozidiViewController::darkSlider, &RodozidiViewController::darkBar1, &RodozidiViewController::darkBar2 },
    { &RodozidiViewController::alphaSLider, &RodozidiViewController::alphaBar1, &RodozidiViewController::alphaBar2 },
};

} // namespace

PenSliders::PenSliders(RodozidiViewController& controller, DynamicPen& pen, GeometryModeStandIn& geometry)
    : m_c(controller), m_pen(pen), m_geometry(geometry)
{
}

std::string PenSliders::caption(const std::string& key, float value, bool size)
{
    // Double precision from the float, truncated towards zero.
    const double v = static_cast<double>(value);
    // Size maps 0.15 to 1.2 onto 1 to 100: 0.15 gives 1 and 1.2 gives 100. Other values become
    // percentages, and truncation can show one less than expected: a float 0.29 lies just under
    // 0.29 and reads 28.
    const int number = size ? static_cast<int>((v - 0.15) / 1.05 * 99 + 1) : static_cast<int>(v * 100);
    return LocalizedStrings::localized(key) + ": " + std::to_string(number) + (size ? " " : "%");
}

void PenSliders::changed(Slider* slider, int code)
{
    if (!slider || !m_c.myControls)
        return;
    const float v = slider->value();
    MyControls& pen = *m_c.myControls;
    const char* key = "";
    switch (code) {
    case 1: pen.changeSize(v); key = "Prev5"; break;
    case 2: pen.changeSat(v); key = "Prev2"; break;
    case 3: pen.changeDark(v); key = "Prev1"; break;
    case 4: pen.changeAlpha(v); key = "Prev3"; break;
    // Code 0, like any code outside 1 to 4, lands on blur.
    default: pen.changeBlur(v); key = "Prev4"; break;
    }
    // The pen no longer matches a pen preset.
    if ((code == 0 || code == 1) && m_c.presetView)
        m_c.presetView->resetpen();
    m_geometry.redrawGeoMode();
    const std::string text = caption(key, v, code == 1);
    if (code >= 2 && code <= 4)
        adjustSliderBarHighlight(code);
    if (auto label = m_c.previewStrokeText.lock())
        label->setText(text);
    if (m_c.strokePreview)
        m_c.strokePreview->redraw();
    if (code == 1)
        adjustSliderBarHighlight(code);
}

void PenSliders::darkChanged(Slider* slider) { changed(slider, 3); }
void PenSliders::satChanged(Slider* slider) { changed(slider, 2); }
void PenSliders::alphaChanged(Slider* slider) { changed(slider, 4); }
void PenSliders::blurChanged(Slider* slider) { changed(slider, 0); }
void PenSliders::sizeChanged(Slider* slider) { changed(slider, 1); }

void PenSliders::sliderDown()
{
    logDebug("DOWN ");
    // In geometry mode the preview box stays as it is.
    if (m_geometry.isInGeoMode() || !m_c.previewBox)
        return;
    animate(0.3, [box = m_c.previewBox] { box->setAlpha(1); });
    if (m_c.strokePreview)
        m_c.strokePreview->redraw();
}

void PenSliders::sliderUp()
{
    logDebug("UP ");
    // Not tied to geometry mode, so a box already showing still fades if the mode changed during
    // the drag.
    if (m_c.previewBox)
        animate(0.3, [box = m_c.previewBox] { box->setAlpha(0); });
    if (m_c.strokePreview)
        m_c.strokePreview->redraw();
}

// Each bar covers half its range, as a fraction of the track. With width 220, the knob at 0.5 and
// both ranges 0.5, W is 200, a is 50, b 94, d 106 and e 150: the left bar spans 59 to 103 and the
// right 117 to 161 from the slider's origin, leaving a gap around the knob.
void PenSliders::adjustSliderBarHighlight(Slider& s, View& left, View& right, int code)
{
    const float L = m_pen.getLeftRange(code);
    const float R = m_pen.getRightRange(code);
    const float range = s.maximumValue() - s.minimumValue();
    // A slider whose limits coincide counts as standing at its start, which avoids dividing by
    // zero.
    const float p = range != 0 ? (s.value() - s.minimumValue()) / range : 0;
    const float lo = static_cast<float>(double(p) - double(L) * 0.5);
    const float hi = static_cast<float>(double(p) + double(R) * 0.5);
    const Rect f = s.frame();
    const float W = static_cast<float>(f.size.width) - 20;
    const float Wmax = static_cast<float>(f.size.width) - 4;
    float a = std::max(W * lo, -6.0f);
    const float b = W * p - 6;
    float e = std::min(W * hi, Wmax - 8);
    const float d = W * p + 6;
    // A small range could end inside the knob's gap; the bar then shrinks to zero width instead of
    // going negative.
    a = std::min(a, b);
    e = std::max(e, d);
    left.setFrame({ f.origin.x + 9 + a, f.origin.y + 14, double(b - a), 2 });
    right.setFrame({ f.origin.x + 11 + d, f.origin.y + 14, double(e - d), 2 });
}

void PenSliders::adjustSliderBarHighlight(int code)
{
    // Keeps the table index within 0 to 3; blur's code 0 stops here.
    if (code < 1 || code > 4)
        return;
    const SliderRow& row = kRows[code - 1];
    auto slider = (m_c.*row.slider).lock();
    auto& left = m_c.*row.left;
    auto& right = m_c.*row.right;
    if (slider && left && right)
        adjustSliderBarHighlight(*slider, *left, *right, code);
}

void PenSliders::activateSizeBars()
{
    if (m_c.iPhone)
        return;
    for (const SliderRow& row : kRows) {
        if (auto& left = m_c.*row.left)
            left->setAlpha(1);
        if (auto& right = m_c.*row.right)
            right->setAlpha(1);
    }
}

void PenSliders::controlDyn(int code)
{
    // The controlled property cannot be switched in geometry mode or in the middle of a stroke.
    if (m_c.myPaintView && (m_c.myPaintView->properties().geomode || m_c.myPaintView->properties().inStroke))
        return;
    activateSizeBars();
    if (m_c.menuContainer)
        m_c.menuContainer->penPressed();
    if (m_c.dynamicPenControl)
        m_c.dynamicPenControl->setControllee(code);
}

void PenSliders::makeRangeBars(View& sliderGroup, bool phone)
{
    for (const SliderRow& row : kRows)
        for (auto member : { row.left, row.right }) {
            auto bar = View::make<View>(Rect {});
            bar->setBackgroundColor(kBarColour);
            bar->userInteractionEnabled = false;
            sliderGroup.addSubview(bar);
            // Phones keep the bars but never show them.
            if (phone)
                bar->removeFromSuperview();
            else
                bar->setAlpha(0);
            m_c.*member = bar;
        }
    // The bars start with empty frames, so they are placed once here; a row whose slider does not
    // exist yet keeps them empty.
    for (int code = 1; code <= 4; ++code)
        adjustSliderBarHighlight(code);
}

} // namespace rodozidi
