/*
 * The quarter turn back is folded into the portrait transform when set, so a flip merely assigns a
 * stored transform.
 */
#include "app/PLView.h"

#include "platform/View.h"

#include <numbers>

namespace rodozidi {

void PLView::setPortrait(const AffineTransform& t)
{
    posp = t.concat(AffineTransform::makeRotation(-std::numbers::pi / 2));
}

void PLView::toPortrait() { plView().setTransform(posp); }

void PLView::toLandscape() { plView().setTransform(posl); }

} // namespace rodozidi
