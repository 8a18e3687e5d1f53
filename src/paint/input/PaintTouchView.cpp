/*
 * Hands the view's four kinds of touch event on, unchanged, to the attached stroke input, and
 * drops them while none is attached.
 */
#include "paint/input/PaintTouchView.h"

#include "paint/input/StrokeInput.h"

namespace rodozidi {

PaintTouchView::PaintTouchView(const Rect& frame)
    : View(frame)
{
    multipleTouchEnabled = true;
}

void PaintTouchView::setInput(StrokeInput* input)
{
    // The old input is released before the new one is attached, so setting the same input again
    // leaves it attached to this view.
    if (m_input)
        m_input->setView(nullptr);
    m_input = input;
    if (m_input)
        m_input->setView(this);
}

void PaintTouchView::touchesBegan(const TouchSet& touches, const Event& event)
{
    if (m_input)
        m_input->touchesBegan(touches, event);
}

void PaintTouchView::touchesMoved(const TouchSet& touches, const Event& event)
{
    if (m_input)
        m_input->touchesMoved(touches, event);
}

void PaintTouchView::touchesEnded(const TouchSet& touches, const Event& event)
{
    if (m_input)
        m_input->touchesEnded(touches, event);
}

void PaintTouchView::touchesCancelled(const TouchSet& touches, const Event& event)
{
    if (m_input)
        m_input->touchesCancelled(touches, event);
}

} // namespace rodozidi
