// The surviving-symmetries demo: the animations a tap and a change of
// deformation ask for (key paths, values, durations, fill), the keyframe
// counts, the two halves of a change and the generation that lets a change
// made during another always win, and on pixels: a kept mirror lands on its
// base, a lost one does not.
#include "BookTestKit.h"

#include "book/SqueezeShear.h"
#include "platform/BasicAnimation.h"
#include "platform/ImageView.h"
#include "platform/ViewRenderer.h"
#include "support/ViewTouches.h"

#include <cmath>
#include <filesystem>
#include <numbers>

namespace rodozidi::test::squeezeshear {
namespace {

using LatticeDeformation::squeezeTransform;

// std::get throws when the value holds another type, so a keyframe of the wrong kind fails the
// test instead of being read wrongly.
AffineTransform affineOf(const LayerValue& v) { return std::get<Transform3D>(v).affine(); }

// Compares all six entries; `what` names the transform in a failure message.
void expectNear(const AffineTransform& x, const AffineTransform& y, const char* what)
{
    EXPECT_NEAR(x.a, y.a, 1e-9) << what;
    EXPECT_NEAR(x.b, y.b, 1e-9) << what;
    EXPECT_NEAR(x.c, y.c, 1e-9) << what;
    EXPECT_NEAR(x.d, y.d, 1e-9) << what;
    EXPECT_NEAR(x.tx, y.tx, 1e-9) << what;
    EXPECT_NEAR(x.ty, y.ty, 1e-9) << what;
}

// Each test gets a fresh demo of 450 by 450 points with no deformation. Tests that loop over icons
// make further views, so that turns do not add up between cases.
class SqueezeShearTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        view = SqueezeShear::initWithFrame({ 0, 0, 450, 450 });
    }
    // Every image view shows the deformation, animations over.
    void expectDeformedBy(int index)
    {
        // The model and what is presented are checked apart: an animation that keeps its last
        // frame can show the right map over a model that was never updated.
        for (const auto& v : view->deformedViews()) {
            expectNear(v->layerTransform().affine(), squeezeTransform(index), "model");
            expectNear(v->presentedLayerTransform().affine(), squeezeTransform(index), "shown");
        }
    }
    // Selects a deformation and waits until it is in force. The longest way is a fade of about 0.3
    // s, then 0.8 s to relax and 0.8 s to deform, about 1.9 s, so 2.5 s covers it.
    void change(int index)
    {
        view->selectSqueeze(index);
        advance(2.5);
    }
    const KeyframeAnimation* keyframes(View& v)
    {
        // Gives null both when nothing runs under the key and when the animation is of another
        // kind, so callers assert before reading it. The caller does not own the animation.
        return dynamic_cast<const KeyframeAnimation*>(v.animationForKey("transform"));
    }
    std::shared_ptr<SqueezeShear> view;
};

TEST_F(SqueezeShearTest, TheHalfTurnIsOneBasicAnimationThatStays)
{
    view->anim1();
    const auto* turn = dynamic_cast<const BasicAnimation*>(view->contA[0]->animationForKey("transform"));
    ASSERT_NE(turn, nullptr);
    // The animation is stored under "transform" but drives only the rotation, so key and key path
    // differ.
    EXPECT_EQ(turn->keyPath(), "transform.rotation");
    EXPECT_EQ(std::get<double>(*turn->fromValue), 0);
    // The comparison is exact, so the expected value goes through float too: pi as a float differs
    // from the double in the eighth digit.
    EXPECT_EQ(std::get<double>(*turn->toValue), double(float(std::numbers::pi)));
    EXPECT_EQ(turn->duration, 1.5);
    EXPECT_EQ(turn->timingFunction, AnimationCurve::EaseInOut);
    EXPECT_FALSE(turn->removedOnCompletion);
    EXPECT_EQ(turn->fillMode, FillMode::Forwards);
    advance(2);
    // Two seconds is past the end of the turn. The cosine of pi is -1, where an animation that was
    // taken away would show 1 again.
    EXPECT_NEAR(view->contA[0]->presentedLayerTransform().affine().a, -1, 1e-6) << "it stays turned";
}

TEST_F(SqueezeShearTest, TurnsAddUp)
{
    // Each turn starts from where the last one ended. After three taps the 3-fold copy has made a
    // full circle, while the 4-fold one stands at three quarters.
    for (int taps = 1; taps <= 3; ++taps) {
        view->anim2();
        view->anim3();
        advance(1.6);
        expectNear(view->contA[1]->transform(), AffineTransform::makeRotation(taps * 2 * std::numbers::pi / 3), "3-fold");
        expectNear(view->contA[2]->transform(), AffineTransform::makeRotation(taps * std::numbers::pi / 2), "4-fold");
    }
}

TEST_F(SqueezeShearTest, MirrorFlipsAndFlipsBack)
{
    change(5);
    // The shear tilts the mirror's line by atan2(0.5, 1), about 26.6 degrees. The flip is a scale
    // in x taken between a turn by theta and a turn back.
    const double theta = std::atan2(0.5, 1);
    const AffineTransform in = AffineTransform::makeRotation(theta), out = AffineTransform::makeRotation(-theta);
    // The first tap flips from 1 towards -1, the second back again, so every expected value
    // carries the sign.
    for (double sign : { 1.0, -1.0 }) {
        EXPECT_EQ(view->mirrorSign, sign);
        view->anim4();
        const KeyframeAnimation* flip = keyframes(*view->contA[3]);
        ASSERT_NE(flip, nullptr);
        ASSERT_EQ(flip->values.size(), 200u);
        EXPECT_EQ(flip->calculationMode, CalculationMode::Discrete);
        EXPECT_EQ(flip->duration, 1.5);
        EXPECT_FALSE(flip->removedOnCompletion);
        EXPECT_EQ(flip->fillMode, FillMode::Forwards);
        expectNear(affineOf(flip->values.front()), in.concat(AffineTransform::makeScale(sign, 1)).concat(out), "first");
        // 200 frames in steps of 0.01 starting at 1 end at 1 - 199 * 0.01 = -0.99, just short of a
        // full flip.
        expectNear(affineOf(flip->values.back()), in.concat(AffineTransform::makeScale(-0.99 * sign, 1)).concat(out), "last");
        // The model must already hold the last frame, so that the overlay stays there when the
        // animation is replaced or removed.
        expectNear(view->contA[3]->layerTransform().affine(), affineOf(flip->values.back()), "model at the end");
        advance(1.6);
    }
    // Two flips bring the sign back to where it began.
    EXPECT_EQ(view->mirrorSign, 1);
}

TEST_F(SqueezeShearTest, GlideStepsAndFrames)
{
    struct Case {
        int index;
        double step;
        AffineTransform frame;
    };
    // About 10 degrees. Deformations 3 and 4 tilt the glide line by the same angle in opposite
    // directions and move it 5 points to opposite sides; the others leave the frame as the
    // identity.
    const double theta = std::atan2(0.15, 0.85);
    const Case cases[] = {
        { 0, 63, {} },
        { 1, 63, {} },
        { 2, 44.1, {} },
        { 3, 54, AffineTransform::makeTranslation(0, 5).concat(AffineTransform::makeRotation(theta)) },
        { 4, 54, AffineTransform::makeTranslation(0, -5).concat(AffineTransform::makeRotation(-theta)) },
        { 5, 63, {} },
    };
    for (const Case& c : cases) {
        change(c.index);
        EXPECT_EQ(view->glidePhase, 0) << "a change starts the glide again";
        // The second tap starts from the phase and sign the first one left, so it tests the
        // carry-over as well.
        for (int tap = 0; tap < 2; ++tap) {
            // Read before the tap, because anim5 moves both on at once and not when its animation
            // ends.
            const double phase = view->glidePhase, sign = view->glideSign;
            view->anim5();
            const KeyframeAnimation* glide = keyframes(*view->cont5aa);
            ASSERT_NE(glide, nullptr);
            ASSERT_EQ(glide->values.size(), 434u) << "100 of the flip, 334 of the slide";
            EXPECT_EQ(glide->duration, 2.5);
            // The motion is conjugated by the glide line's frame: into the frame, flip and slide
            // along x, then out again. 334 slide frames in steps of 0.003 reach 333 * 0.003 =
            // 0.999 of a step; with a step of 63 and phase 0 that is 62.937.
            const AffineTransform last = c.frame.inverted()
                                             .concat(AffineTransform { 1, 0, 0, -sign, (0.999 + phase) * c.step, 0 })
                                             .concat(c.frame);
            expectNear(affineOf(glide->values.back()), last, "slid by one step");
            // Index 99 is the last of the 100 flip frames: 1 - 99 * 0.02 = -0.98. No slide has
            // begun yet, so x still stands at the old phase.
            expectNear(affineOf(glide->values[99]),
                       c.frame.inverted().concat(AffineTransform { 1, 0, 0, -0.98 * sign, phase * c.step, 0 }).concat(c.frame),
                       "the flip's end");
            EXPECT_NE(view->glidePhase, phase);
            EXPECT_EQ(view->glideSign, -sign);
            advance(2.6);
        }
    }
}

TEST_F(SqueezeShearTest, ChangesRelaxThenDeform)
{
    // From none: deformed at once after the fade.
    view->selectSqueeze(1);
    // Just past the fade, when the first keyframes have been set but have hardly begun.
    advance(0.31);
    const KeyframeAnimation* deform = keyframes(*view->img[0]);
    ASSERT_NE(deform, nullptr);
    ASSERT_EQ(deform->values.size(), 2u);
    EXPECT_TRUE(affineOf(deform->values[0]).isIdentity());
    expectNear(affineOf(deform->values[1]), squeezeTransform(1), "to the new map");
    // Exact again: 0.8 held as a float is not the double 0.8.
    EXPECT_EQ(deform->duration, double(0.8f));
    EXPECT_EQ(deform->calculationMode, CalculationMode::Linear);
    // No delegate, because nothing follows this half. The relax further down has one, whose call
    // at the end starts the deform.
    EXPECT_EQ(deform->delegate(), nullptr);
    advance(1);
    expectDeformedBy(1);

    // The map in force again: no fade, no animation.
    view->anim4();
    // Lets the flip finish, so that an overlay found animating afterwards could only come from the
    // selection.
    advance(2);
    view->selectSqueeze(1);
    EXPECT_FALSE(view->contA[3]->isAnimating());
    // An alpha still at 0.7 shows that no fade was started for the map already in force.
    EXPECT_EQ(view->contA[3]->alpha(), 0.7);

    // To another map: first back to the identity, then on.
    view->selectSqueeze(3);
    advance(0.31);
    const KeyframeAnimation* relax = keyframes(*view->imgA[4]);
    ASSERT_NE(relax, nullptr);
    expectNear(affineOf(relax->values[0]), squeezeTransform(1), "from the old map");
    EXPECT_TRUE(affineOf(relax->values[1]).isIdentity());
    EXPECT_NE(relax->delegate(), nullptr);
    // Set while the second half is still to come, and cleared once the relax has handed over.
    EXPECT_TRUE(view->triggersecond);
    // The earlier anim4 had left the sign at -1; a real change puts it back, unlike choosing the
    // same map again.
    EXPECT_EQ(view->mirrorSign, 1) << "the overlays are back at rest";
    EXPECT_TRUE(view->contA[3]->transform().isIdentity());
    // 1.21 s after the choice, past the fade and the relax (about 1.1 s), so the deform is now
    // running.
    advance(0.9);
    EXPECT_FALSE(view->triggersecond);
    EXPECT_EQ(view->animcount, 0);
    advance(1);
    expectDeformedBy(3);

    // Back to none: only the relax.
    change(0);
    expectDeformedBy(0);
    // The finished animation is still attached, so its last value can be read: it ends at the
    // identity.
    EXPECT_TRUE(affineOf(keyframes(*view->img[2])->values[1]).isIdentity());
}

TEST_F(SqueezeShearTest, AChangeDuringAnotherIsAlwaysApplied)
{
    change(1);
    struct Case {
        double after; // seconds into the first change when the second comes
        bool mirrorFirst;
    };
    // The times fall in different stages of the first change: 0.1 in the fade, 0.5 and 0.9 in the
    // relax, 1.4 in the deform. The last two cases also have overlays moving when the change
    // begins.
    const Case cases[] = { { 0.1, false }, { 0.5, false }, { 0.9, false }, { 1.4, false }, { 0.5, true }, { 0.05, true } };
    int from = 1;
    for (const Case& c : cases) {
        const int middle = from == 2 ? 4 : 2;
        const int last = middle == 2 ? 5 : 1;
        if (c.mirrorFirst) {
            view->anim4();
            view->anim5();
        }
        // The middle map is only a way station. Starting from 1, the change to 2 is cut off by one
        // to 5, and 5 must win whatever callbacks of the first are still due.
        view->selectSqueeze(middle);
        advance(c.after);
        view->selectSqueeze(last);
        // Long enough for any callback left from the first change to arrive and, if it were
        // obeyed, to spoil the result.
        advance(4);
        SCOPED_TRACE(c.after);
        EXPECT_EQ(view->squeezeIndex, last);
        expectDeformedBy(last);
        // The next case starts from the map this one ended on.
        from = last;
    }
}

TEST_F(SqueezeShearTest, TapsReachTheIconsInsideTheDemo)
{
    struct Case {
        Point at;
        int icon; // -1: none
    };
    const Case cases[] = {
        { { 100, 90 }, 0 }, { { 350, 90 }, 1 }, { { 100, 290 }, 2 }, { { 350, 290 }, 3 },
        { { 200, 420 }, 4 }, { { 220, 100 }, -1 }, { { 445, 300 }, -1 }, { { 200, 480 }, -1 },
    };
    for (const Case& c : cases) {
        // A new demo for each point, so an animation started by an earlier touch cannot be
        // counted.
        auto fresh = SqueezeShear::initWithFrame({ 0, 0, 450, 450 });
        // Touching down is enough to start an icon; no release is sent.
        ViewTouches::begin(*fresh, c.at);
        // The glide moves cont5aa, not a member of contA, so the views are gathered by hand in
        // icon order.
        std::array<View*, 5> moved { fresh->contA[0].get(), fresh->contA[1].get(), fresh->contA[2].get(),
                                     fresh->contA[3].get(), fresh->cont5aa.get() };
        // Checks all five each time: the touched icon moves and the others rest. With -1 none may
        // move, as between icons or below the demo at y 480.
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(moved[size_t(k)]->isAnimating(), k == c.icon) << c.at.x << "," << c.at.y << " icon " << k;
    }
}

// Pixels of icon k where the overlay does not cover its base: over the
// icon and a margin around it, where a turned card's corners would stand.
int iconMisfit(SqueezeShear& view, size_t k)
{
    // Rendered without and then with the overlay, so whatever differs is the overlay's doing. It
    // is left visible for the caller.
    view.contA[k]->setHidden(true);
    const QImage base = renderToImage(view);
    view.contA[k]->setHidden(false);
    const QImage both = renderToImage(view);
    const Rect r = view.cont[k]->frame();
    const int margin = 40;
    int misfit = 0;
    // The margin is clipped to the picture, since pixels outside it cannot be read.
    for (int y = std::max(0, int(r.minY()) - margin); y < std::min(base.height(), int(r.maxY()) + margin); ++y)
        for (int x = std::max(0, int(r.minX()) - margin); x < std::min(base.width(), int(r.maxX()) + margin); ++x) {
            const QColor a = base.pixelColor(x, y), b = both.pixelColor(x, y);
            // The three channel differences are added before the comparison: 30 + 30 + 30 = 90
            // still passes as smoothing, 91 counts as a misfit.
            misfit += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 90;
        }
    return misfit;
}

int mirrorMisfit(SqueezeShear& view) { return iconMisfit(view, 3); }

// A turn the undeformed icon keeps lands its copy on it, card and all;
// sheared, the turned copy stands beside its base.
TEST_F(SqueezeShearTest, TurnedCopiesLandOnTheirBase)
{
    struct Case {
        size_t icon;
        void (SqueezeShear::*turn)();
    };
    const Case cases[] = { { 0, &SqueezeShear::anim1 }, { 1, &SqueezeShear::anim2 }, { 2, &SqueezeShear::anim3 } };
    for (const Case& c : cases) {
        auto fresh = SqueezeShear::initWithFrame({ 0, 0, 450, 450 });
        const int resting = iconMisfit(*fresh, c.icon);
        ((*fresh).*c.turn)();
        // Half of the 1.5 s turn; the further second below takes the clock to 1.75 s, past its
        // end.
        advance(0.75);
        const int halfway = iconMisfit(*fresh, c.icon);
        advance(1.0);
        const int landed = iconMisfit(*fresh, c.icon);
        if (c.icon == 1) {
            const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "book";
            std::filesystem::create_directories(dir);
            renderToImage(*fresh, 2).save(QString::fromStdString((dir / "squeeze-threefold-landed.png").string()));
        }
        // What is left is the edges' smoothing, a turn by a third not
        // falling on whole pixels.
        EXPECT_LT(landed, 400) << "icon " << c.icon << " after its turn (at rest " << resting << ")";
        // The floor of 100 keeps the bound meaningful when the copy lands almost perfectly: a
        // misfit of 20 still asks for more than 400 halfway.
        EXPECT_GT(halfway, 4 * std::max(landed, 100)) << "icon " << c.icon << " halfway through its turn";
    }
    change(5);
    view->anim2();
    advance(1.6);
    // 600 lies clearly above the 400 allowed to a copy that fits.
    EXPECT_GT(iconMisfit(*view, 1), 600) << "sheared, the turned 3-fold copy does not fit";
}

TEST_F(SqueezeShearTest, AKeptMirrorLandsOnItsBaseALostOneDoesNot)
{
    int kept = 0, lost = 0;
    for (int index : { 1, 5 }) {
        // The second round reuses the view. Its change puts the flipped overlay back at rest
        // first, so both flips start from the same side.
        change(index);
        view->anim4();
        advance(1.6);
        (index == 1 ? kept : lost) = mirrorMisfit(*view);
    }
    EXPECT_LT(kept, 300) << "squeezed upright, the mirror still fits";
    // A kept misfit of 150 asks for more than 600 here, and even a perfect one for more than 400.
    EXPECT_GT(lost, 4 * std::max(kept, 100)) << "sheared, the flipped overlay stands beside its base";
}

} // namespace
} // namespace rodozidi::test::squeezeshear
