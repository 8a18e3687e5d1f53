// 3-D layer transforms and layer animations as the book's demos use them:
// the eight tile orientations, interpolation through rotation, keyframes
// shown one by one and kept at the end, key paths set into the shown
// transform, delegates told of start and stop, and what gets drawn.
#include "support/LogCapture.h"
#include "support/PlatformTestSupport.h"

#include "platform/BasicAnimation.h"
#include "platform/core/Transform3D.h"
#include "platform/KeyframeAnimation.h"
#include "platform/View.h"
#include "platform/ViewRenderer.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

using namespace rodozidi;

namespace {


::testing::AssertionResult near(const Transform3D& a, const Transform3D& b, double eps = 1e-9)
{
    // Compares with an absolute tolerance and stops at the first entry that differs, so the
    // message names one entry even if more are off.
    const auto va = a.values(), vb = b.values();
    for (int i = 0; i < 16; ++i)
        if (std::abs(va[i] - vb[i]) > eps)
            return ::testing::AssertionFailure() << "entry " << i << ": " << va[i] << " vs " << vb[i];
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult near(const AffineTransform& a, const AffineTransform& b, double eps = 1e-9)
{
    // Widening both to 4 x 4 leaves one comparison to maintain; the entry number in a failure
    // therefore counts in the 4 x 4 matrix, not in the six affine values.
    return near(Transform3D::makeAffine(a), Transform3D::makeAffine(b), eps);
}

// Turns the delegate calls into a list of words that can be compared. "stop" stands for an
// animation that ran to its end, "cut" for one that ended early.
struct Recorder : LayerAnimationDelegate {
    std::vector<std::string> calls;
    void animationDidStart(const LayerAnimation& a) override { calls.push_back("start " + a.keyPath()); }
    void animationDidStop(const LayerAnimation& a, bool finished) override
    {
        calls.push_back(std::string(finished ? "stop " : "cut ") + a.keyPath());
    }
};

class LayerAnimations : public test::VirtualTimeTest {
protected:
    // The centre of this view is (50, 50), the model position that the delayed start test expects
    // to see.
    std::shared_ptr<View> view = View::make(Rect { 0, 0, 100, 100 });
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

} // namespace

TEST(Transform3DMaths, TheEightTileOrientations)
{
    // Code, transform, and where (1, 2) goes on screen (y down).
    struct Case {
        int code;
        Transform3D transform;
        Point image;
    };
    // Scales the axis (1, -1, 0) to length 1. Code 5 passes (1, 1, 0) as it is and must still give
    // a pure rotation, so the length of the axis may not matter.
    const double h = 1 / std::sqrt(2.0);
    // Codes 0 to 3 turn within the screen; 4 to 7 are half turns about an axis lying in it, which
    // look like mirror images. For code 1, (x, y) goes to (-y, x), so (1, 2) lands on (-2, 1); for
    // code 5 the coordinates swap, giving (2, 1).
    const Case cases[] = {
        { 0, Transform3D::identity(), { 1, 2 } },
        { 1, Transform3D::makeRotation(std::numbers::pi / 2, 0, 0, 1), { -2, 1 } },
        { 2, Transform3D::makeRotation(std::numbers::pi, 0, 0, 1), { -1, -2 } },
        { 3, Transform3D::makeRotation(-std::numbers::pi / 2, 0, 0, 1), { 2, -1 } },
        { 4, Transform3D::makeRotation(std::numbers::pi, 1, 0, 0), { 1, -2 } },
        { 5, Transform3D::makeRotation(std::numbers::pi, 1, 1, 0), { 2, 1 } },
        { 6, Transform3D::makeRotation(std::numbers::pi, 0, 1, 0), { -1, 2 } },
        { 7, Transform3D::makeRotation(std::numbers::pi, h, -h, 0), { -2, -1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The point (1, 2) has distinct non-zero coordinates, so the eight orientations send it to
        // eight different places.
        const Point p = c.transform.affine().apply(Point { 1, 2 });
        EXPECT_NEAR(p.x, c.image.x, 1e-12);
        EXPECT_NEAR(p.y, c.image.y, 1e-12);
        // Taken apart and put together again, and undone by the inverse.
        const auto d = decompose(c.transform);
        ASSERT_TRUE(d);
        EXPECT_TRUE(near(recompose(*d), c.transform));
        EXPECT_TRUE(near(c.transform.concat(c.transform.inverted()), Transform3D::identity()));
    }
    // The flat map of a turn about z is the affine rotation.
    EXPECT_TRUE(near(Transform3D::makeRotation(0.3, 0, 0, 1).affine(), AffineTransform::makeRotation(0.3)));
}

TEST(Transform3DMaths, AnyTransformWithoutPerspectiveComesApartAndTogether)
{
    // The parts apply in the order written, scale first and translation last. The scale factors
    // multiply to 2 * -0.5 * 3 = -3, so the transform also mirrors, and taking it apart must keep
    // that sign.
    const Transform3D t = Transform3D::makeScale(2, -0.5, 3)
                              .concat(Transform3D::makeAffine({ 1, 0, 0.4, 1, 0, 0 })) // a shear
                              .concat(Transform3D::makeRotation(1.1, 0.3, -0.5, 0.8))
                              .concat(Transform3D::makeTranslation(7, -3, 2));
    const auto d = decompose(t);
    ASSERT_TRUE(d);
    EXPECT_TRUE(near(recompose(*d), t, 1e-9));
    // With a scale of 0 one direction is lost, so the result is empty and must be tested before
    // use.
    EXPECT_FALSE(decompose(Transform3D::makeScale(1, 0, 1))) << "a flattened transform has no rotation";
}

TEST(Transform3DMaths, HalfWayThroughATurnIsAHalfTurn)
{
    // A half turn about z: half-way is a quarter turn of full size, not the
    // shrunken average of the two matrices.
    const Transform3D quarter = interpolate(Transform3D::identity(), Transform3D::makeRotation(std::numbers::pi, 0, 0, 1), 0.5);
    // Averaging the matrices would give (1 + -1) / 2 = 0 for both x and y, and the picture would
    // vanish half-way.
    EXPECT_TRUE(near(quarter, Transform3D::makeRotation(std::numbers::pi / 2, 0, 0, 1)));
    // A flip about x (code 4): the tile narrows to a line half-way, then widens mirrored.
    const Transform3D flip = Transform3D::makeRotation(std::numbers::pi, 1, 0, 0);
    const Transform3D half = interpolate(Transform3D::identity(), flip, 0.5);
    EXPECT_TRUE(near(half, Transform3D::makeRotation(std::numbers::pi / 2, 1, 0, 0)));
    // The flat map loses its height here because cos(pi / 2) = 0, while the next check finds the
    // lost length in the depth entry. Its sign depends on the direction of the turn, hence the
    // absolute value.
    EXPECT_NEAR(half.affine().d, 0, 1e-12);
    EXPECT_NEAR(std::abs(half.m23), 1, 1e-12) << "turned out of the screen, not squashed";
    EXPECT_NEAR(interpolate(Transform3D::identity(), flip, 0.25).affine().d, std::cos(std::numbers::pi / 4), 1e-12);
    // Three quarters of pi is past the edge-on position, so the height is the same as at one
    // quarter but negative: about -0.707 against 0.707.
    EXPECT_NEAR(interpolate(Transform3D::identity(), flip, 0.75).affine().d, -std::cos(std::numbers::pi / 4), 1e-12);
    // Scale and translation go straight.
    const Transform3D moved = interpolate(Transform3D::identity(),
                                          Transform3D::makeScale(3, 3, 1).concat(Transform3D::makeTranslation(10, 20, 0)), 0.5);
    // Half-way from 1 to 3 is a scale of 2, and half-way from no shift to (10, 20) is (5, 10); the
    // shift must not be scaled again.
    EXPECT_TRUE(near(moved, Transform3D::makeScale(2, 2, 1).concat(Transform3D::makeTranslation(5, 10, 0))));
}

TEST(Transform3DMaths, KeyPathPartsKeepTheRest)
{
    const Transform3D moved = Transform3D::makeTranslation(-65, 0, 0);
    const Transform3D flipped = withTransformComponent(moved, "scale.y", -1);
    // The new scale goes in before the translation, so the layer flips in place and stays at -65
    // rather than having its position mirrored or reset.
    EXPECT_TRUE(near(flipped, Transform3D::makeScale(1, -1, 1).concat(moved)));
    EXPECT_NEAR(transformComponent(flipped, "scale.y").value_or(0), -1, 1e-12);
    const Transform3D turned = withTransformComponent(moved, "rotation", std::numbers::pi / 3);
    // Written as "rotation" and read as "rotation.z": both names mean the turn about z.
    EXPECT_NEAR(transformComponent(turned, "rotation.z").value_or(0), std::numbers::pi / 3, 1e-12);
    EXPECT_EQ(turned.m41, -65);
    EXPECT_FALSE(transformComponent(moved, "bogus"));
    // An unknown part reads as no value and writes as no change, compared exactly here and without
    // a tolerance.
    EXPECT_EQ(withTransformComponent(moved, "bogus", 1), moved);
}

TEST_F(LayerAnimations, DiscreteKeyframesShowOneAfterAnotherAndStayAtTheEnd)
{
    KeyframeAnimation frames("transform");
    for (int i = 0; i < 4; ++i)
        frames.values.push_back(Transform3D::makeTranslation(10.0 * (i + 1), 0, 0));
    frames.calculationMode = CalculationMode::Discrete;
    frames.duration = 1.0;
    // Both settings are needed to hold the last value: the first keeps the animation attached
    // after its end, the second lets it go on showing.
    frames.removedOnCompletion = false;
    frames.fillMode = FillMode::Forwards;
    view->addAnimation(frames, "transform");
    struct Step {
        double at;
        double shownX;
    };
    // Each value for a quarter of the time, none blended; the last one kept.
    const Step steps[] = { { 0.1, 10 }, { 0.2, 10 }, { 0.3, 20 }, { 0.6, 30 }, { 0.9, 40 }, { 1.5, 40 }, { 10, 40 } };
    // The steps are absolute times while advance() takes a difference, so t remembers how far the
    // clock has come.
    double t = 0;
    for (const Step& s : steps) {
        advance(s.at - t);
        t = s.at;
        // Four values share one second, so each holds for 0.25: at 0.3 the second value, 20, is
        // shown and at 0.6 the third, 30. Exact equality is right because nothing is interpolated.
        EXPECT_EQ(view->presentedTransform().tx, s.shownX) << "at " << s.at;
    }
    EXPECT_EQ(view->transform().tx, 0) << "the model value is left alone";
    EXPECT_NE(view->animationForKey("transform"), nullptr);
    // An animation that is merely holding its last value is still attached but does not count as
    // running.
    EXPECT_FALSE(view->isAnimating());

    // Removed on completion, the model shows again.
    frames.removedOnCompletion = true;
    // The same key replaces the animation held so far and starts anew. After 0.8 the last value
    // shows; at 1.1 the animation is gone, although its fill mode still asks to hold.
    view->addAnimation(frames, "transform");
    advance(0.8);
    EXPECT_EQ(view->presentedTransform().tx, 40);
    advance(0.3);
    EXPECT_EQ(view->presentedTransform().tx, 0);
    EXPECT_EQ(view->animationForKey("transform"), nullptr);
}

TEST_F(LayerAnimations, LinearKeyframesAndTheirKeyTimes)
{
    KeyframeAnimation frames("opacity");
    frames.values = { 1.0, 0.0, 1.0 };
    // Key times are fractions of the duration, one per value. The fade takes 0.8 of the time and
    // the return 0.2, so 0.4 is half-way down and 0.9 half-way up, both at opacity 0.5.
    frames.keyTimes = { 0, 0.8, 1 };
    frames.duration = 1;
    // The key "fade" is a name for finding or replacing the animation; the property it drives
    // comes from the key path.
    view->addAnimation(frames, "fade");
    advance(0.4);
    EXPECT_NEAR(view->presentedAlpha(), 0.5, 1e-9);
    advance(0.5);
    EXPECT_NEAR(view->presentedAlpha(), 0.5, 1e-9);
}

TEST_F(LayerAnimations, APartOfTheTransformAnimatesOverTheShownOne)
{
    // The glide demo: slid to -65, then flipped by scale.y from 1 to -1.
    view->setTransform(AffineTransform::makeTranslation(-65, 0));
    BasicAnimation flip("transform.scale.y");
    flip.fromValue = 1.0;
    flip.toValue = -1.0;
    flip.duration = 1.0;
    flip.removedOnCompletion = false;
    flip.fillMode = FillMode::Forwards;
    view->addAnimation(flip, "transform");
    advance(0.5);
    // Half-way from 1 to -1 is 0, so the height entry is 0 while the shift of -65 comes through
    // from the model.
    EXPECT_TRUE(near(view->presentedTransform(), { 1, 0, 0, 0, -65, 0 }));
    advance(1.0);
    EXPECT_TRUE(near(view->presentedTransform(), { 1, 0, 0, -1, -65, 0 }));
    // A new animation under the same key plays from its start again.
    BasicAnimation turn("transform.rotation");
    turn.fromValue = 0.0;
    turn.toValue = -std::numbers::pi / 2;
    turn.duration = 2.0;
    // This curve is symmetric, so at half the time it is also half-way: 1 of 2 seconds gives -pi /
    // 4.
    turn.timingFunction = AnimationCurve::EaseInOut;
    view->addAnimation(turn, "transform");
    // The held flip vanishes with its replacement: the height entry jumps from -1 back to 1, since
    // the model itself was never flipped.
    EXPECT_TRUE(near(view->presentedTransform(), { 1, 0, 0, 1, -65, 0 }));
    advance(1.0);
    EXPECT_TRUE(near(view->presentedTransform(), AffineTransform::makeRotation(-std::numbers::pi / 4).concat(AffineTransform::makeTranslation(-65, 0))));
    // An unknown key path is refused.
    test::LogCapture log;
    BasicAnimation odd("bounds.size");
    view->addAnimation(odd, "odd");
    EXPECT_EQ(view->animationForKey("odd"), nullptr);
    EXPECT_EQ(log.count("bounds.size"), 1);
}

TEST_F(LayerAnimations, DelegatesHearOfStartAndStop)
{
    BasicAnimation a("transform.rotation");
    // No fromValue is given, so the animation starts from the value the view has.
    a.toValue = std::numbers::pi;
    a.duration = 1.5;
    a.setDelegate(recorder);
    view->addAnimation(a, "transform");
    EXPECT_TRUE(recorder->calls.empty()) << "told on the run loop, not inside addAnimation";
    // Advancing by 0 lets pending calls be delivered without moving the clock.
    advance(0);
    EXPECT_EQ(recorder->calls, std::vector<std::string> { "start transform.rotation" });
    EXPECT_TRUE(view->isAnimating());
    advance(1.5);
    EXPECT_EQ(recorder->calls.back(), "stop transform.rotation");
    EXPECT_FALSE(view->isAnimating());
    // Replaced early: stopped without finishing.
    view->addAnimation(a, "transform");
    advance(0.5);
    BasicAnimation other("opacity");
    other.toValue = 0.0;
    // Replacement goes by key, not by property: an opacity animation under "transform" ends the
    // rotation. It has no delegate, so the last recorded call still belongs to the rotation.
    view->addAnimation(other, "transform");
    advance(0);
    EXPECT_EQ(recorder->calls.back(), "cut transform.rotation");
    // A delegate that starts the next animation when one stops (the squeeze demo).
    struct Chain : LayerAnimationDelegate {
        std::shared_ptr<View> view;
        int stops = 0;
        void animationDidStop(const LayerAnimation&, bool) override
        {
            // The first stop alone starts a follow-up, and that one has no delegate, so the count
            // stays at 1.
            if (++stops == 1) {
                BasicAnimation second("transform.scale.x");
                second.toValue = 2.0;
                second.duration = 1;
                view->addAnimation(second, "transform");
            }
        }
    };
    auto chain = std::make_shared<Chain>();
    chain->view = view;
    BasicAnimation first("transform.scale.x");
    first.toValue = 3.0;
    first.duration = 1;
    first.setDelegate(chain);
    view->addAnimation(first, "transform");
    advance(1.5);
    EXPECT_EQ(chain->stops, 1);
    // The first animation ends at 1.0, inside the single advance, and its successor starts there.
    // After another 0.5 it is half-way from the model's 1 to 2, so 1.5; had it started from the
    // shown 3 it would be 2.5.
    EXPECT_NEAR(view->presentedTransform().a, 1.5, 1e-9);
    // Drops the delegate's reference to the view, so the delegate no longer keeps it alive.
    chain->view.reset();
}

TEST_F(LayerAnimations, ALaterStartCanShowItsFirstValueMeanwhile)
{
    BasicAnimation a("position");
    a.fromValue = Point { 0, 0 };
    a.toValue = Point { 100, 0 };
    a.duration = 1;
    // The begin time is absolute, measured on the test clock, so it still lies one second ahead
    // when the animation is added again below.
    a.beginTime = now() + 1;
    view->addAnimation(a, "move");
    // Until it begins, an animation without a backwards fill shows nothing of itself and the model
    // position remains.
    EXPECT_EQ(view->presentedCenter(), (Point { 50, 50 }));
    a.fillMode = FillMode::Backwards;
    view->addAnimation(a, "move");
    EXPECT_EQ(view->presentedCenter(), (Point { 0, 0 }));
    advance(1.5);
    // Of the 1.5 seconds one passes before the start, which leaves 0.5 of the way from 0 to 100.
    EXPECT_EQ(view->presentedCenter(), (Point { 50, 0 }));
}

TEST_F(LayerAnimations, ATurnedLayerIsDrawnFlatAndFromBothSides)
{
    // Left half red, right half blue, on white.
    auto root = View::make(Rect { 0, 0, 200, 100 });
    root->setBackgroundColor(Color::white());
    auto tile = View::make(Rect { 50, 0, 100, 100 });
    auto left = View::make(Rect { 0, 0, 50, 100 });
    left->setBackgroundColor(Color { 1, 0, 0, 1 });
    auto right = View::make(Rect { 50, 0, 50, 100 });
    right->setBackgroundColor(Color { 0, 0, 1, 1 });
    tile->addSubview(left);
    tile->addSubview(right);
    root->addSubview(tile);
    // Turned by pi about y (code 6): mirrored left to right, no perspective.
    tile->setLayerTransform(Transform3D::makeRotation(std::numbers::pi, 0, 1, 0));
    QImage image = renderToImage(*root);
    // The tile turns about its centre at x = 100, so 60 shows what was at 140, in the blue half.
    // Drawing it at all proves that the back of a layer is not hidden.
    EXPECT_TRUE(test::colorNear(image, 60, 50, { 0, 0, 255, 255 }));
    EXPECT_TRUE(test::colorNear(image, 140, 50, { 255, 0, 0, 255 }));
    // A quarter of the way through a turn about y the tile is cos(pi/4) as wide.
    tile->setLayerTransform({});
    // Added after the direct transform is cleared, so the next pixels show the animation's own
    // turn.
    BasicAnimation turn("transform");
    turn.fromValue = Transform3D::identity();
    turn.toValue = Transform3D::makeRotation(std::numbers::pi, 0, 1, 0);
    turn.duration = 1;
    tile->addAnimation(turn, "transform");
    advance(0.25);
    image = renderToImage(*root);
    // 50 * 0.707 is about 35.4, so the tile reaches from 64.6 to 135.4. The samples lie 2 pixels
    // off these edges to stay clear of blended edge pixels.
    const double halfWidth = 50 * std::cos(std::numbers::pi / 4);
    EXPECT_TRUE(test::colorNear(image, 100 - halfWidth + 2, 50, { 255, 0, 0, 255 }));
    EXPECT_TRUE(test::colorNear(image, 100 - halfWidth - 2, 50, { 255, 255, 255, 255 }));
    EXPECT_TRUE(test::colorNear(image, 100 + halfWidth - 2, 50, { 0, 0, 255, 255 }));
    EXPECT_TRUE(near(tile->presentedLayerTransform(), interpolate(Transform3D::identity(), Transform3D::makeRotation(std::numbers::pi, 0, 1, 0), 0.25)));
}
