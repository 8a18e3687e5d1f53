#include "help/HintOverlay.h"

#include "platform/Event.h"
#include "platform/Touch.h"

namespace rodozidi {

HintHotSpot hintHotSpotAt(Point p)
{
    if (940 < p.x && p.x < 1020 && 580 < p.y && p.y < 660)
        return HintHotSpot::ToolColumn;
    if (780 < p.x && p.x < 860 && 615 < p.y && p.y < 695)
        return HintHotSpot::Glow;
    return HintHotSpot::None;
}

void HintOverlay::touchesBegan(const TouchSet& touches, const Event&)
{
    HintOverlayMaster* const m = master;
    if (!m)
        return;
    m->hideHint();
    if (touches.empty() || !*touches.begin())
        return;
    switch (hintHotSpotAt((*touches.begin())->locationInView(this))) {
    case HintHotSpot::ToolColumn:
        m->showPro();
        break;
    case HintHotSpot::Glow:
        m->glow();
        break;
    case HintHotSpot::None:
        break;
    }
}

} // namespace rodozidi
