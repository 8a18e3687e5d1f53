/*
 * Picks out an event's touches by view and its recorded samples by touch identity, returning
 * copies of the lists.
 */
#include "platform/Event.h"

namespace rodozidi {

TouchSet Event::touchesForView(const View* view) const
{
    TouchSet result;
    for (const auto& touch : m_allTouches)
        if (touch->view().get() == view)
            result.push_back(touch);
    return result;
}

TouchSet Event::coalescedTouchesForTouch(const std::shared_ptr<Touch>& touch) const
{
    if (!touch)
        return {};
    const auto it = m_coalesced.find(touch.get());
    // Without recorded samples the touch serves as its own single sample.
    if (it == m_coalesced.end() || it->second.empty())
        return { touch };
    return it->second;
}

} // namespace rodozidi
