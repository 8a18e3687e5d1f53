#include "paint/input/SolidStrokeGesture.h"

namespace rodozidi {

void SolidStrokeGesture::placeStart(Point plain)
{
    StrokeCapture& c = m_capture;
    c.sphereStroke = true;
    c.presentPosPlain = plain;
    c.presentPos = m_context.solidDocumentPosition(plain);
    c.location = c.presentPos;
    c.sphereStartPending = !m_context.engine.insphere(plain);
}

void SolidStrokeGesture::placeSample(Point plain)
{
    // The view may have left the solid under the finger: plane positions then.
    if (!m_context.props().showSphere) {
        StrokeGesture::placeSample(plain);
        return;
    }
    StrokeCapture& c = m_capture;
    StrokeInputEngine& engine = m_context.engine;
    const Point onBall = m_context.solidDocumentPosition(plain);
    // Off the ball presentPos is no pattern point to stay near.
    c.location = c.sphereStartPending ? onBall : engine.findNextPos(onBall, c.presentPos);
    c.insphereFlag = engine.insphere(plain) && engine.insphere(c.presentPosPlain);
    c.presentPosPlain = plain;
    c.presentPos = c.location;
}

void SolidStrokeGesture::settleEnd()
{
    if (!m_context.props().showSphere)
        return;
    m_capture.insphereFlag = m_context.engine.insphere(m_capture.presentPosPlain);
    m_capture.location = m_capture.presentPos;
}

} // namespace rodozidi
