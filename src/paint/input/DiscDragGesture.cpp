/*
 * Hands whole touch events to the engine's disc handlers, with sequence.hypStroke set from begin
 * to end.
 */
#include "paint/input/DiscDragGesture.h"

namespace rodozidi {

namespace {

// Touches left of this (view points) are on the disc.
constexpr double kDiscRight = 700;

} // namespace

bool DiscDragGesture::startsOn(const TouchSet& touches) const
{
    // An empty set or a null first touch never starts a drag, so the location below has a touch to
    // read.
    if (!m_context.props().showHyperbolic || touches.empty() || !touches.front())
        return false;
    return m_context.plainLocation(*touches.front()).x < kDiscRight;
}

void DiscDragGesture::begin(const TouchPtr&, const TouchSet& touches, const Event& event)
{
    m_context.sequence.hypStroke = true;
    m_context.engine.touchesBeganH(touches, event);
}

void DiscDragGesture::move(const TouchPtr&, const TouchSet& touches, const Event& event)
{
    m_context.engine.touchesMovedH(touches, event);
}

void DiscDragGesture::end(const TouchPtr&, const TouchSet& touches, const Event& event)
{
    // The engine handles the end while hypStroke is still set; only afterwards is it asked whether
    // the pinch ends too.
    m_context.engine.touchesEndedH(touches, event);
    m_context.sequence.hypStroke = false;
    if (m_context.engine.discDragEndsPinch())
        m_context.sequence.inPinch = false;
}

} // namespace rodozidi
