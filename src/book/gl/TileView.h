// What the book's two tile demos share: a wallpaper of one repeated picture
// drawn with a translucent copy over it, the swipe overlay, the one-finger
// gesture that ends in a tap or a swipe once the trail has faded, and the
// stepped animations that move the copy while touches are shut out.
//
// Every animation start drops a timer still running; a fade completion of
// an older gesture does nothing once a newer gesture has begun.
#pragma once

#include "book/gl/GLDemoView.h"
#include "book/gl/SwipePresenter.h"

#include <array>
#include <functional>
#include <memory>

namespace rodozidi {

class Timer;

class TileView : public GLDemoView {
public:
    static constexpr double kSize = 450;
    static constexpr double kUnit = 150;

    // Steps per phase: 200, 80 on phones whose screen is at most 480 points high.
    static int timeframeFor(bool iPhone, bool iPhone5);

    // The column-major 4 by 4 matrix of an affine map (x, y, z, w) →
    // (a x + c y + tx w, b x + d y + ty w, z, w).
    static std::array<float, 16> trans(const AffineTransform& t);

    // The gesture's verdict once the trail has faded, by the squared distance moved.
    enum class Gesture { Tap, Swipe, Neither };
    static Gesture classify(Point start, Point end);

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    // Ends the running animation: touches accepted again, the overlay fades out.
    void stopAnimation() override;
    bool running() const { return block; }

    std::shared_ptr<SwipePresenter> sp;
    AffineTransform globalTrafo;
    double startx { 0 }, starty { 0 };
    double centerx { 0 }, centery { 0 };
    int ind { 2 };
    double angle { 0 };
    int count { 0 };
    int timeframe { 200 };
    bool block { false };
    double refl { 1 };
    std::shared_ptr<Timer> animationTimer;

protected:
    TileView(const GLDemoClass& demoClass, const Rect& frame, Environment environment);

    // The overlay over the whole view (after the skeleton's set-up).
    void addPresenter();
    virtual void tapped(Point at) = 0;
    virtual void swiped(Point from, Point to) = 0;

    // `step` with the ticks since its last call (more than one when a slow
    // frame held the loop up, so the animation keeps its time).
    using Step = std::function<void(TileView&, int ticks)>;
    // A repeating timer of `interval` that calls `step`; replaces any running one.
    void runTimer(double interval, Step step);
    // `step` on the frames of the display's clock; replaces any running timer.
    void runOnFrames(Step step);

    // One frame: the fixed wallpaper under `fixed` at full strength, the copy
    // under globalTrafo at `copyAlpha`, over `corners` (clip x, y) and
    // `texCoords` as a four-vertex strip.
    void drawTiles(const std::array<float, 8>& corners, const std::array<float, 8>& texCoords,
                   const AffineTransform& fixed, double copyAlpha);
    void freeArrays() override;

private:
    void stopTimers();

    std::shared_ptr<DisplayLink> m_frames;
    std::shared_ptr<Timer> m_retiredTimer;
    std::shared_ptr<DisplayLink> m_retiredFrames;
    // Counts gestures, so that a late fade completion knows it is stale.
    unsigned m_gesture { 0 };
};

} // namespace rodozidi
