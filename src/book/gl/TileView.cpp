/*
 * Turns one-finger touches into taps or swipes and draws a picture twice, the second time moved by
 * globalTrafo. A touch records its start and feeds the trail overlay; lifting the finger fades the
 * trail, and the end of the fade calls tapped or swiped. Those handlers can start a stepped
 * animation through runTimer or runOnFrames, whose step receives the view and the elapsed ticks.
 * While block is set the touch handlers ignore input, and stopAnimation clears it. The view must
 * be owned by a shared_ptr, since the callbacks take weak pointers to it.
 */
#include "book/gl/TileView.h"

#include "platform/Animation.h"
#include "platform/Event.h"
#include "platform/Touch.h"
#include "platform/core/DisplayLink.h"
#include "platform/core/Log.h"
#include "platform/core/Timer.h"

namespace rodozidi {

namespace {

constexpr double kTrailFade = 0.5;

} // namespace

TileView::TileView(const GLDemoClass& demoClass, const Rect& frame, Environment environment)
    : GLDemoView(demoClass, frame, std::move(environment))
{
}

int TileView::timeframeFor(bool iPhone, bool iPhone5) { return iPhone && !iPhone5 ? 80 : 200; }

std::array<float, 16> TileView::trans(const AffineTransform& t)
{
    std::array<float, 16> m { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    // Column-major order puts the x column at 0 and 1, the y column at 4 and 5, and the
    // translation at 12 and 13. drawTiles passes GL_FALSE for transpose and relies on this layout.
    m[0] = float(t.a);
    m[1] = float(t.b);
    m[4] = float(t.c);
    m[5] = float(t.d);
    m[12] = float(t.tx);
    m[13] = float(t.ty);
    return m;
}

TileView::Gesture TileView::classify(Point start, Point end)
{
    const double dx = end.x - start.x, dy = end.y - start.y;
    // Squared distances avoid a root: the limits are 10 and 50 units. A move of (6, 6) gives 72, a
    // tap; (30, 40) gives exactly 2500, which is still Neither.
    const double d2 = dx * dx + dy * dy;
    if (d2 < 100)
        return Gesture::Tap;
    if (d2 > 2500)
        return Gesture::Swipe;
    return Gesture::Neither;
}

void TileView::addPresenter()
{
    sp = View::make<SwipePresenter>(Rect { 0, 0, kSize, kSize });
    sp->opaque = false;
    // The overlay covers the view, so it must not take the touches meant for the view beneath it.
    sp->userInteractionEnabled = false;
    addSubview(sp);
    // The marks run far past the view's edges; only the part over the wallpaper shows.
    setClipsToBounds(true);
}

void TileView::freeArrays()
{
    // The quads come from constant tables; there is nothing to free.
}

// ------------------------------------------------------------------ frames

void TileView::drawTiles(const std::array<float, 8>& corners, const std::array<float, 8>& texCoords,
                         const AffineTransform& fixed, double copyAlpha)
{
    if (!prepareFrame())
        return;
    const GLuint program = programHandle();
    const GLint position = glGetAttribLocation(program, "a_position");
    const GLint tex = glGetAttribLocation(program, "texCoords");
    // A location is -1 when the linked program has no such active attribute; cast to GLuint it
    // would become a huge index.
    if (position < 0 || tex < 0)
        return;
    glUniform1i(uniformLocation("my_texture"), 0);
    // With no buffer object bound, GL reads these arrays from client memory at each draw call, so
    // they must live until both strips are drawn.
    glVertexAttribPointer(GLuint(position), 2, GL_FLOAT, GL_FALSE, 0, corners.data());
    glEnableVertexAttribArray(GLuint(position));
    glVertexAttribPointer(GLuint(tex), 2, GL_FLOAT, GL_FALSE, 0, texCoords.data());
    glEnableVertexAttribArray(GLuint(tex));
    glUniform1f(uniformLocation("angle"), 0);
    glUniform1f(uniformLocation("mx"), 0);
    glUniform1f(uniformLocation("my"), 0);

    glUniform1f(uniformLocation("alpha"), 1);
    // The full-strength strip goes first so that the copy drawn next lands over it.
    glUniformMatrix4fv(uniformLocation("modelview"), 1, GL_FALSE, trans(fixed).data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    glUniformMatrix4fv(uniformLocation("modelview"), 1, GL_FALSE, trans(globalTrafo).data());
    glUniform1f(uniformLocation("alpha"), float(copyAlpha));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    present();
}

// ----------------------------------------------------------------- gesture

void TileView::touchesBegan(const TouchSet& touches, const Event&)
{
    if (block || touches.empty() || !sp)
        return;
    // Raising the number makes the fade completion of the previous gesture return without a
    // verdict.
    ++m_gesture;
    // Nothing runs while touches are accepted; a stray timer must not outlive the gesture.
    stopTimers();
    const Point s = touches.front()->locationInView(this);
    startx = s.x;
    starty = s.y;
    sp->makeEmpty();
    sp->addPoint(s);
    sp->setNeedsDisplay();
}

void TileView::touchesMoved(const TouchSet& touches, const Event&)
{
    logDebug("MOV");
    if (block || touches.empty() || !sp)
        return;
    sp->addPoint(touches.front()->locationInView(this));
    sp->setNeedsDisplay();
}

void TileView::touchesEnded(const TouchSet& touches, const Event&)
{
    logDebug("END");
    if (block || touches.empty() || !sp)
        return;
    const Point s { startx, starty };
    const Point e = touches.front()->locationInView(this);
    const unsigned gesture = m_gesture;
    // The completion runs after the fade, so it takes copies of the points and the gesture number,
    // and a weak pointer that does not keep a closed view alive.
    std::weak_ptr<TileView> self = std::static_pointer_cast<TileView>(shared_from_this());
    auto presenter = sp;
    animate(kTrailFade, [presenter] { presenter->setAlpha(0); }, [self, gesture, s, e](bool) {
        auto view = self.lock();
        // A newer gesture has begun, or an animation runs: this verdict is stale.
        if (!view || view->m_gesture != gesture || view->block)
            return;
        switch (classify(s, e)) {
        case Gesture::Tap:
            view->tapped(e);
            break;
        case Gesture::Swipe:
            view->swiped(s, e);
            break;
        case Gesture::Neither:
            break;
        }
    });
}

void TileView::touchesCancelled(const TouchSet&, const Event&)
{
    // A cancelled touch leaves the trail to the next touch-down.
}

// -------------------------------------------------------------- animations

void TileView::stopTimers()
{
    // A step may stop its own timer: the dropped one is kept until the next
    // start, so it never goes while its callback runs.
    if (animationTimer) {
        animationTimer->invalidate();
        m_retiredTimer = std::move(animationTimer);
    }
    if (m_frames) {
        m_frames->invalidate();
        m_retiredFrames = std::move(m_frames);
    }
}

void TileView::runTimer(double interval, Step step)
{
    stopTimers();
    m_retiredTimer.reset();
    m_retiredFrames.reset();
    std::weak_ptr<TileView> self = std::static_pointer_cast<TileView>(shared_from_this());
    // The timer holds the view weakly; once the view is gone, the next tick invalidates the timer
    // instead of calling the step.
    animationTimer = Timer::scheduled(interval, true, [self, step](Timer& timer) {
        if (auto view = self.lock())
            step(*view, timer.ticksElapsed());
        else
            timer.invalidate();
    });
}

void TileView::runOnFrames(Step step)
{
    stopTimers();
    m_retiredTimer.reset();
    m_retiredFrames.reset();
    std::weak_ptr<TileView> self = std::static_pointer_cast<TileView>(shared_from_this());
    m_frames = DisplayLink::create([self, step](DisplayLink& link) {
        if (auto view = self.lock())
            step(*view, link.framesElapsed());
        else
            link.invalidate();
    });
    m_frames->addToRunLoop();
}

void TileView::stopAnimation()
{
    block = false;
    stopTimers();
    // The overlay exists only after addPresenter, and an animation may be stopped before that.
    if (sp)
        sp->dim();
}

} // namespace rodozidi
