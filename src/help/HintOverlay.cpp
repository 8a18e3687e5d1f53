/*
 * Closes the bubble before it looks at where the touch fell, then tests the point, in window
 * coordinates, against button frames asked for at that moment.
 */
#include "help/HintOverlay.h"

#include "platform/Event.h"
#include "platform/Touch.h"

namespace rodozidi {

HintHotSpot hintHotSpotAt(Point p, HintHotSpots& spots)
{
    // The tool column is asked first and wins where both frames hold the point; a button without a
    // frame is passed over.
    for (const HintHotSpot spot : { HintHotSpot::ToolColumn, HintHotSpot::Glow })
        if (const std::optional<Rect> frame = spots.hotSpotFrame(spot); frame && frame->contains(p))
            return spot;
    return HintHotSpot::None;
}

void HintOverlay::touchesBegan(const TouchSet& touches, const Event&)
{
    HintOverlayMaster* const m = master;
    if (!m)
        return;
    m->hideHint();
    if (touches.empty() || !*touches.begin() || !hotSpots)
        return;
    const Point inWindow = convertPoint((*touches.begin())->locationInView(this), nullptr);
    switch (hintHotSpotAt(inWindow, *hotSpots)) {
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
