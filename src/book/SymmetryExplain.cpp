/*
 * Recolours a motif, repeats it into a symmetric pattern, and shows that pattern twice: a faint
 * copy that stays and a full one that moves onto it. The base class supplies the views, the
 * painting and the touch handling; subclasses override pattern, drawCopies and play to choose the
 * symmetry. setIm must run before a touch has anything to show. The shared block flag makes
 * touches wait until the current movement has ended.
 */
#include "book/SymmetryExplain.h"

#include "platform/Animation.h"
#include "platform/BasicAnimation.h"
#include "platform/ImageContext.h"
#include "platform/ImageView.h"

#include <QPainter>

#include <numbers>

namespace rodozidi {

namespace {

constexpr Size kStrip { 600, 80 };
constexpr Size kSquare { 200, 200 };

void drawAt(QPainter& p, const Image& picture, const Rect& rect)
{
    if (picture)
        picture.drawInRect(p, rect);
}

} // namespace

SymmetryExplain::SymmetryExplain(const Rect& frame) : SymmetryExplain(frame, kStrip) {}

SymmetryExplain::SymmetryExplain(const Rect& frame, Size drawing) : View(frame)
{
    setClipsToBounds(true);
    backImg = View::make<ImageView>(Rect { { 0, 0 }, drawing });
    moveImg = View::make<ImageView>(Rect { { 0, 0 }, drawing });
    backImg->opaque = false;
    moveImg->opaque = false;
    // Added first so that the moving copy lies on top of it.
    addSubview(backImg);
    addSubview(moveImg);
}

ExplainGlide::ExplainGlide(const Rect& frame) : SymmetryExplain(frame, kStrip) {}
ExplainGlide::ExplainGlide(const Rect& frame, Size drawing) : SymmetryExplain(frame, drawing) {}
ExplainReflection::ExplainReflection(const Rect& frame) : ExplainGlide(frame, kSquare) {}
ExplainRotation::ExplainRotation(const Rect& frame) : ExplainGlide(frame, kSquare) {}

ExplainPattern SymmetryExplain::pattern() const
{
    return { kStrip, Color { 0.703125f, 0.703125f, 0.99609375f, 1 }, { -1500, -1500, 4000, 4000 }, -100 };
}

ExplainPattern ExplainGlide::pattern() const
{
    return { kStrip, Color { 0.9453125f, 0.703125f, 0.640625f, 1 }, { -1500, -1500, 3000, 3000 }, -shift };
}

ExplainPattern ExplainReflection::pattern() const
{
    return { kSquare, Color { 0.390625f, 0.8984375f, 0.8984375f, 1 }, { -500, -500, 2000, 2000 }, 0 };
}

ExplainPattern ExplainRotation::pattern() const
{
    return { kSquare, Color { 0.921875f, 0.9375f, 0.5234375f, 1 }, { -500, -500, 2000, 2000 }, 0 };
}

void SymmetryExplain::drawCopies(QPainter& p, const Image& picture) const
{
    for (int k = 0; k < 7; ++k) {
        drawAt(p, picture, { 0, 0, 80, 40 });
        p.translate(100, 0);
    }
    // The lower row mirrored top to bottom, 10 further right.
    p.translate(-690, 0);
    p.scale(1, -1);
    // Together with the flip this maps y to 80 - y, so a tile drawn at 0 to 40 lands at 40 to 80.
    // The x origin is at 700 - 690 = 10.
    p.translate(0, -80);
    for (int k = 0; k < 7; ++k) {
        drawAt(p, picture, { 0, 0, 80, 40 });
        p.translate(100, 0);
    }
}

void ExplainGlide::drawCopies(QPainter& p, const Image& picture) const
{
    for (int k = 0; k < 5; ++k) {
        drawAt(p, picture, { 0, 0, 80, 40 });
        p.translate(shift, 0);
    }
    // The lower row mirrored and half a period along: a glide maps one row on the other.
    p.translate(-5 * shift, 0);
    p.scale(1, -1);
    // The flip has already happened, so -80 moves down into the strip; shift / 2 is unaffected
    // because x was not scaled.
    p.translate(shift / 2, -80);
    for (int k = 0; k < 7; ++k) {
        drawAt(p, picture, { 0, 0, 80, 40 });
        p.translate(shift, 0);
    }
}

void ExplainReflection::drawCopies(QPainter& p, const Image& picture) const
{
    drawAt(p, picture, { 0, 50, 95, 95 });
    // With the flip, x becomes 200 - x: the tile at 0 to 95 appears at 105 to 200. The axis is x =
    // 100, the middle of the square, about which play scales the moving copy.
    p.translate(200, 0);
    p.scale(-1, 1);
    drawAt(p, picture, { 0, 50, 95, 95 });
}

void ExplainRotation::drawCopies(QPainter& p, const Image& picture) const
{
    // Mirrors the whole figure about x = 100, so the first tile, drawn at 70 to 150, appears at 50
    // to 130. The loop's quarter turns add up about the centre (100, 100), giving four tiles.
    p.translate(100, 100);
    p.scale(-1, 1);
    p.translate(-100, -100);
    for (int k = 0; k < 4; ++k) {
        drawAt(p, picture, { 70, 5, 80, 80 });
        p.translate(100, 100);
        p.rotate(90);
        p.translate(-100, -100);
    }
}

Image SymmetryExplain::patternFrom(const Image& picture) const
{
    const ExplainPattern look = pattern();
    ImageContext context(look.size, false, 1);
    QPainter& p = context.painter();
    p.save();
    drawCopies(p, picture);
    // drawCopies leaves the painter shifted, flipped or turned; the fill below is given in plain
    // canvas coordinates and needs the original transform back.
    p.restore();
    // Every drawn pixel takes the demo's colour and keeps its coverage.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    const Color& c = look.colour;
    p.fillRect(QRectF(look.fill.minX(), look.fill.minY(), look.fill.width(), look.fill.height()),
               QColor::fromRgbF(c.r, c.g, c.b, c.a));
    return context.image();
}

void SymmetryExplain::setIm(const Image& picture)
{
    const Image drawn = patternFrom(picture);
    backImg->setImage(drawn);
    backImg->setAlpha(0.5);
    moveImg->setImage(drawn);
    moveImg->setAlpha(1);
    // The moving copy waits at the offset from which play starts its slide, and at 0 for the demos
    // that only flip or turn.
    moveImg->setTransform(AffineTransform::makeTranslation(pattern().startOffset, 0));
}

std::weak_ptr<LayerAnimationDelegate> SymmetryExplain::weakDelegate()
{
    // The aliasing constructor shares ownership with the view but points at its delegate base, so
    // the weak pointer stays valid after this temporary ends and expires together with the view.
    return std::shared_ptr<LayerAnimationDelegate>(shared_from_this(), static_cast<LayerAnimationDelegate*>(this));
}

void SymmetryExplain::addTurn(const char* keyPath, double to, double duration)
{
    BasicAnimation turn(keyPath);
    // A turn starts at angle 0, a flip at scale 1. The std::string makes this compare the text;
    // two bare char pointers would compare addresses.
    turn.fromValue = keyPath == std::string("transform.rotation") ? 0.0 : 1.0;
    turn.toValue = to;
    turn.duration = duration;
    turn.timingFunction = AnimationCurve::EaseInOut;
    turn.removedOnCompletion = false;
    turn.fillMode = FillMode::Forwards;
    turn.setDelegate(weakDelegate());
    moveImg->addAnimation(turn, "transform");
}

void SymmetryExplain::play()
{
    moveImg->setTransform(AffineTransform::makeTranslation(-100, 0));
    // Set by hand because this slide has no delegate to do it; a second touch would otherwise
    // restart it midway.
    block = true;
    std::weak_ptr<SymmetryExplain> self = std::static_pointer_cast<SymmetryExplain>(shared_from_this());
    animate(
        1.0, [this] { moveImg->setTransform(AffineTransform::identity()); },
        [self](bool) {
            if (auto demo = self.lock())
                demo->block = false;
        });
}

void ExplainGlide::play()
{
    moveImg->setTransform(AffineTransform::makeTranslation(-shift, 0));
    block = true;
    std::weak_ptr<ExplainGlide> self = std::static_pointer_cast<ExplainGlide>(shared_from_this());
    // Half a period along brings the upper row over the gaps of the lower one, and only then does
    // the vertical flip carry each row onto the other. The flip starts in the completion so that
    // the two parts of the glide are seen one after the other.
    animate(
        1.0, [this] { moveImg->setTransform(AffineTransform::makeTranslation(-shift / 2, 0)); },
        [self](bool) {
            auto demo = self.lock();
            if (!demo)
                return;
            demo->block = false;
            demo->addTurn("transform.scale.y", -1, 1.0);
        });
}

void ExplainReflection::play() { addTurn("transform.scale.x", -1, 1.0); }

// A quarter turn is enough: the four tiles lie 90 degrees apart, so the pattern lands on itself.
void ExplainRotation::play() { addTurn("transform.rotation", static_cast<float>(-std::numbers::pi / 2), 2.0); }

void SymmetryExplain::touchesBegan(const TouchSet&, const Event&)
{
    if (!block)
        play();
}

// Touches stop here: the demo is the whole target of a touch on it.
void SymmetryExplain::touchesMoved(const TouchSet&, const Event&) {}
void SymmetryExplain::touchesEnded(const TouchSet&, const Event&) {}
void SymmetryExplain::touchesCancelled(const TouchSet&, const Event&) {}

// These cover the movements started by addTurn, and an interrupted one also frees the demo for the
// next touch.
void SymmetryExplain::animationDidStart(const LayerAnimation&) { block = true; }
void SymmetryExplain::animationDidStop(const LayerAnimation&, bool) { block = false; }

} // namespace rodozidi
