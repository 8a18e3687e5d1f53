/*
 * Hands a touch to the geometry editor if there is one; moves go through the context's
 * shapeEditTakesMove, which StrokeGesture also asks, and its answer is not needed here.
 */
#include "paint/input/ShapeEditGesture.h"

namespace rodozidi {

void ShapeEditGesture::begin(const TouchPtr&, const TouchSet& touches, const Event& event)
{
    if (m_context.geometry)
        m_context.geometry->touchesBeganGeo(touches, event);
}

void ShapeEditGesture::move(const TouchPtr&, const TouchSet& touches, const Event& event)
{
    (void)m_context.shapeEditTakesMove(touches, event);
}

void ShapeEditGesture::end(const TouchPtr&, const TouchSet& touches, const Event& event)
{
    if (m_context.props().geomode && m_context.geometry)
        m_context.geometry->touchesEndedGeo(touches, event);
}

} // namespace rodozidi
