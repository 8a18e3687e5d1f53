/*
 * Places the orbifold counting control and its caption on the page. Both layouts create the
 * control at the same 450 by 600 size; the phone passes true as its second argument and shrinks it
 * with a transform.
 */
#include "book/Page_Count.h"

#include "book/OrbContr.h"
#include "platform/LocalizedStrings.h"
#include "platform/TextView.h"

namespace rodozidi {

std::string Page_Count::headLine() const { return localized("Math_9_Head"); }

void Page_Count::buildView()
{
    const double off = zoll11 ? 45 : 0;
    Page::buildView();
    orc = View::make<OrbContr>(Rect(550 + off, 50, 450, 600), false);
    addSubview(orc);
    addText(localized("Math_9_T1"), { 540 + off, 620 });
}

void Page_Count::buildViewiPhone()
{
    Page::buildViewiPhone();
    action->setBackgroundColor(Color::black());
    // The odd origin makes up for the scaling: the centre is (160, 220), and at 0.65 the control
    // covers 292.5 by 390, from x 13.75 and y 25.
    orc = View::make<OrbContr>(Rect(-65, -80, 450, 600), true);
    // Scaled about its centre: the control keeps working in its own coordinates.
    orc->setTransform(AffineTransform::makeScale(0.65, 0.65));
    action->addSubview(orc);
    addText(localized("Math_9_iPhone_T1"), { 0, double(spread) + 380 }, 12, *action);
}

} // namespace rodozidi
