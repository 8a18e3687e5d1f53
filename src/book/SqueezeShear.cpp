/*
 * Runs two independent kinds of animation on stacked icon pairs. Symmetry moves transform the
 * overlay containers, while deformations transform the image views inside both base and overlay,
 * so the two never overwrite each other's transform. A change of deformation goes from
 * selectSqueeze, which fades out and resets the overlays, to firstAnimPart, which relaxes the
 * images, and then to secondAnimPart once the last relaxing animation has stopped. Changing
 * squeezeIndex also changes the axis and step that the mirror and glide keyframes use.
 */
#include "book/SqueezeShear.h"

#include "platform/Animation.h"
#include "platform/BasicAnimation.h"
#include "platform/Event.h"
#include "platform/ImageView.h"
#include "platform/Touch.h"
#include "platform/core/Log.h"

#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {

constexpr double kOverlayAlpha = 0.7;

struct IconPlace {
    const char* picture;
    Rect container;
    Rect image;
};

// The four icons lie on round cards: sheared, a disc widens by a ninth of
// its side only, so each stays in its half of the demo. The glide's window
// reaches below the demo, down to the buttons.
const std::array<IconPlace, 5> kPlaces { {
    { "RTwoFold.png", { 10, 0, 180, 180 }, { 0, 0, 180, 180 } },
    { "RThreeFold.png", { 260, 0, 180, 180 }, { 0, 0, 180, 180 } },
    { "RFourFold.png", { 10, 200, 180, 180 }, { 0, 0, 180, 180 } },
    { "RMirror.png", { 260, 200, 180, 180 }, { 0, 0, 180, 180 } },
    { "RGlide.png", { 0, 370, 430, 140 }, { -190, 30, 750, 80 } },
} };

std::shared_ptr<ImageView> iconImage(const IconPlace& place)
{
    auto view = View::make<ImageView>(place.image);
    view->setImage(Image::named(place.picture));
    view->userInteractionEnabled = false;
    view->opaque = false;
    return view;
}

} // namespace

// Tells the view of the relaxing animations of one change.
class SqueezeShear::RelaxWatch : public LayerAnimationDelegate {
public:
    RelaxWatch(std::weak_ptr<SqueezeShear> view, int generation) : m_view(std::move(view)), m_generation(generation) {}
    void animationDidStart(const LayerAnimation&) override
    {
        if (auto v = m_view.lock())
            v->relaxStarted(m_generation);
    }
    void animationDidStop(const LayerAnimation&, bool) override
    {
        if (auto v = m_view.lock())
            v->relaxStopped(m_generation);
    }

private:
    // Weak because the view owns the watch through m_watch; a strong pointer here would form a
    // cycle and keep both alive.
    std::weak_ptr<SqueezeShear> m_view;
    int m_generation;
};

SqueezeShear::SqueezeShear(const Rect& frame) : View(frame) {}

std::shared_ptr<SqueezeShear> SqueezeShear::initWithFrame(const Rect& frame)
{
    auto view = View::make<SqueezeShear>(frame);
    view->build();
    return view;
}

void SqueezeShear::build()
{
    opaque = false;
    for (size_t k = 0; k < kPlaces.size(); ++k) {
        cont[k] = View::make<View>(kPlaces[k].container);
        cont[k]->userInteractionEnabled = false;
        img[k] = iconImage(kPlaces[k]);
        cont[k]->addSubview(img[k]);
        addSubview(cont[k]);
    }
    // The strip spans -190 to 560 in a window 430 wide. Two undeformed steps of 63 to the right
    // put its left end at -64, still outside the window, so no gap shows.
    cont[4]->setClipsToBounds(true);
    for (size_t k = 0; k < kPlaces.size(); ++k) {
        contA[k] = View::make<View>(kPlaces[k].container);
        contA[k]->userInteractionEnabled = false;
        contA[k]->setAlpha(kOverlayAlpha);
        imgA[k] = iconImage(kPlaces[k]);
        if (k == 4) {
            contA[k]->setClipsToBounds(true);
            // The glide needs a layer of its own inside the clipping window: cont5aa takes the
            // transform while contA[4] stays put, so the window does not slide along with the
            // strip.
            cont5aa = View::make<View>(Rect { 0, 0, kPlaces[4].container.width(), kPlaces[4].container.height() });
            cont5aa->userInteractionEnabled = false;
            cont5aa->addSubview(imgA[k]);
            contA[k]->addSubview(cont5aa);
        } else {
            contA[k]->addSubview(imgA[k]);
        }
        addSubview(contA[k]);
    }
}

std::vector<std::shared_ptr<ImageView>> SqueezeShear::deformedViews() const
{
    std::vector<std::shared_ptr<ImageView>> views;
    for (size_t k = 0; k < 5; ++k) {
        views.push_back(img[k]);
        views.push_back(imgA[k]);
    }
    return views;
}

void SqueezeShear::touchesBegan(const TouchSet& touches, const Event&)
{
    if (touches.empty())
        return;
    const Point at = touches.front()->locationInView(this);
    // Only the part of an icon inside the demo answers.
    if (!bounds().contains(at))
        return;
    for (size_t k = 0; k < 5; ++k) {
        // The base containers are tested because no animation transforms them; the overlays'
        // frames change as they turn and flip.
        if (!cont[k]->frame().contains(at))
            continue;
        switch (k) {
        case 0: anim1(); break;
        case 1: anim2(); break;
        case 2: anim3(); break;
        case 3: anim4(); break;
        default: anim5(); break;
        }
    }
}

KeyframeAnimation SqueezeShear::transformAnimation(const std::vector<AffineTransform>& frames, double duration) const
{
    KeyframeAnimation animation("transform");
    for (const AffineTransform& f : frames)
        animation.values.emplace_back(Transform3D::makeAffine(f));
    // Discrete mode shows the listed matrices one by one and computes none between them, so
    // smoothness depends on the callers' density: 200 frames over 1.5 seconds for the mirror, 434
    // over 2.5 for the glide.
    animation.calculationMode = CalculationMode::Discrete;
    animation.timingFunction = AnimationCurve::EaseInOut;
    animation.duration = duration;
    animation.removedOnCompletion = false;
    animation.fillMode = FillMode::Forwards;
    return animation;
}

void SqueezeShear::anim1()
{
    BasicAnimation turn("transform.rotation");
    turn.fromValue = 0.0;
    turn.toValue = double(float(std::numbers::pi));
    turn.duration = 1.5;
    turn.timingFunction = AnimationCurve::EaseInOut;
    turn.removedOnCompletion = false;
    turn.fillMode = FillMode::Forwards;
    // The layer's own transform is left alone, so each tap plays the half turn again from 0. The
    // key "transform" replaces a turn still running and is the one selectSqueeze removes.
    contA[0]->addAnimation(turn, "transform");
}

void SqueezeShear::anim2()
{
    auto view = contA[1];
    // Each tap multiplies a third of a turn onto the transform already there, so three taps make a
    // full turn. selectSqueeze sets it back to the identity.
    animate(1.5, [view] { view->setTransform(view->transform().concat(AffineTransform::makeRotation(2 * std::numbers::pi / 3))); },
            [](bool) {});
}

void SqueezeShear::anim3()
{
    auto view = contA[2];
    animate(1.5, [view] { view->setTransform(view->transform().concat(AffineTransform::makeRotation(std::numbers::pi / 2))); },
            [](bool) {});
}

std::vector<AffineTransform> SqueezeShear::mirrorKeyframes() const
{
    // The scaling sits between a rotation by theta and its reverse, so the overlay folds over an
    // axis that follows the deformation instead of a fixed vertical one.
    const double theta = LatticeDeformation::tilt(LatticeDeformation::squeezeTransform(squeezeIndex));
    const AffineTransform in = AffineTransform::makeRotation(theta);
    const AffineTransform out = AffineTransform::makeRotation(-theta);
    std::vector<AffineTransform> frames;
    // a = 1.00, 0.99, ..., -0.99: the overlay narrows to nothing and opens flipped.
    for (int k = 0; k < 200; ++k) {
        // mirrorSign continues from where the last tap ended: after one tap it is -1, the factor
        // runs from -1.00 to 0.99, and the overlay unfolds again.
        const double a = 1 - 0.01 * k;
        frames.push_back(in.concat(AffineTransform::makeScale(a * mirrorSign, 1)).concat(out));
    }
    return frames;
}

void SqueezeShear::anim4()
{
    // The frames are taken before mirrorSign changes, since they start from the current side. The
    // layer then gets the last frame as its own transform, so it agrees with what the finished
    // animation holds on screen.
    const auto frames = mirrorKeyframes();
    contA[3]->addAnimation(transformAnimation(frames, 1.5), "transform");
    mirrorSign = -mirrorSign;
    contA[3]->setLayerTransform(Transform3D::makeAffine(frames.back()));
}

double SqueezeShear::glideStep(int index)
{
    if (index == 3 || index == 4)
        return 54;
    if (index == 2)
        return 63 * 0.7;
    return 63;
}

// The identity for deformations other than 3 and 4, which leaves the glide along the horizontal
// axis; those two move the axis by 5 up or down and tilt it.
AffineTransform SqueezeShear::glideFrame(int index)
{
    if (index != 3 && index != 4)
        return {};
    const double theta = LatticeDeformation::tilt(LatticeDeformation::squeezeTransform(index));
    return AffineTransform::makeTranslation(0, index == 3 ? 5 : -5).concat(AffineTransform::makeRotation(theta));
}

std::vector<AffineTransform> SqueezeShear::glideKeyframes() const
{
    // Undeformed and on a first tap, the flip stays at offset 0 and the slide then runs to 0.999 ×
    // 63, about 62.9. The second tap starts flipped at 63 and ends near 125.9.
    const double step = glideStep(squeezeIndex);
    const AffineTransform frame = glideFrame(squeezeIndex);
    const AffineTransform unframe = frame.inverted();
    std::vector<AffineTransform> frames;
    // The flip over the axis, then the slide along it by one step.
    for (int k = 0; k < 100; ++k) {
        const double a = 1 - 0.02 * k;
        frames.push_back(unframe.concat(AffineTransform { 1, 0, 0, a * glideSign, glidePhase * step, 0 }).concat(frame));
    }
    for (int k = 0; k < 334; ++k) {
        const double u = 0.003 * k;
        frames.push_back(unframe.concat(AffineTransform { 1, 0, 0, -glideSign, (u + glidePhase) * step, 0 }).concat(frame));
    }
    return frames;
}

void SqueezeShear::anim5()
{
    const auto frames = glideKeyframes();
    // Phase and sign change only after the frames are built from them. The phase alternates
    // between 0 and 1, so a third tap starts at offset 0 again instead of drifting out of the
    // window.
    glidePhase = glidePhase == 0 ? 1 : 0;
    cont5aa->addAnimation(transformAnimation(frames, 2.5), "transform");
    glideSign = -glideSign;
    cont5aa->setLayerTransform(Transform3D::makeAffine(frames.back()));
}

void SqueezeShear::selectSqueeze(int n)
{
    // Against the latest request, not the map in force: during the fade of a
    // change the old map is still in force, and going back to it must count.
    if (n == requestedIndex || n < 0 || n >= int(LatticeDeformation::squeezeTransforms().size()))
        return;
    requestedIndex = n;
    // cont5aa stands in for contA[4] because the glide's transform and animation live on it.
    std::array<std::shared_ptr<View>, 5> overlays { contA[0], contA[1], contA[2], contA[3], cont5aa };
    std::weak_ptr<SqueezeShear> self = std::static_pointer_cast<SqueezeShear>(shared_from_this());
    animate(0.3, [overlays] {
        for (const auto& v : overlays)
            v->setAlpha(0);
    }, [self, overlays, n](bool) {
        // The view may be gone by the time the fade ends, so it is held weakly and checked.
        auto view = self.lock();
        if (!view)
            return;
        for (size_t k = 0; k < overlays.size(); ++k) {
            // A held animation would hide the reset transform, so it is removed first. All this
            // happens while the overlays are faded out, and the overlay lies exactly on its base
            // again before the deformation starts.
            overlays[k]->removeAnimation("transform");
            overlays[k]->setTransform({});
            // cont5aa goes back to 1 because its parent contA[4] already carries 0.7; using 0.7
            // here too would show the glide at 0.49.
            overlays[k]->setAlpha(k == 4 ? 1 : kOverlayAlpha);
        }
        view->mirrorSign = view->glideSign = 1;
        view->glidePhase = 0;
        view->firstAnimPart(n);
    });
}

void SqueezeShear::firstAnimPart(int n)
{
    logDebug("From %i\n", squeezeIndex);
    logDebug("To %i\n", n);
    // Raised on both paths, so that late callbacks from an earlier relax cannot start or disturb
    // this change.
    ++generation;
    // Undeformed icons have nothing to relax, so the second half starts at once.
    if (squeezeIndex == 0) {
        triggersecond = false;
        squeezeIndex = n;
        secondAnimPart();
        return;
    }
    animcount = 0;
    triggersecond = true;
    KeyframeAnimation relax("transform");
    relax.values = { Transform3D::makeAffine(LatticeDeformation::squeezeTransform(squeezeIndex)), Transform3D::identity() };
    relax.calculationMode = CalculationMode::Linear;
    relax.timingFunction = AnimationCurve::EaseInOut;
    relax.duration = double(0.8f);
    relax.removedOnCompletion = false;
    relax.fillMode = FillMode::Forwards;
    m_watch = std::make_shared<RelaxWatch>(std::static_pointer_cast<SqueezeShear>(shared_from_this()), generation);
    relax.setDelegate(m_watch);
    // Set after relax.values has read the old map and before any callback can run secondAnimPart,
    // which deforms to whatever squeezeIndex then names.
    squeezeIndex = n;
    for (const auto& view : deformedViews()) {
        view->addAnimation(relax, "transform");
        view->setLayerTransform(Transform3D::identity());
    }
}

void SqueezeShear::relaxStarted(int gen)
{
    if (gen == generation)
        ++animcount;
}

void SqueezeShear::relaxStopped(int gen)
{
    // A stop of an older change's animation (replaced by this one's) is not ours to count.
    if (gen != generation)
        return;
    // Ten views share one watch, so the count climbs to 10 and the stop that brings it back to 0
    // starts the deformation. An interrupted relax counts like a finished one, and triggersecond
    // lets this happen once per change.
    --animcount;
    if (triggersecond && animcount == 0) {
        triggersecond = false;
        logDebug("DID STOP\n");
        secondAnimPart();
    }
}

void SqueezeShear::secondAnimPart()
{
    // Going back to deformation 0 is complete after the relax, which already left the images at
    // the identity.
    if (squeezeIndex == 0)
        return;
    const Transform3D target = Transform3D::makeAffine(LatticeDeformation::squeezeTransform(squeezeIndex));
    KeyframeAnimation deform("transform");
    deform.values = { Transform3D::identity(), target };
    deform.calculationMode = CalculationMode::Linear;
    deform.timingFunction = AnimationCurve::EaseInOut;
    deform.duration = double(0.8f);
    deform.removedOnCompletion = false;
    deform.fillMode = FillMode::Forwards;
    for (const auto& view : deformedViews()) {
        view->addAnimation(deform, "transform");
        view->setLayerTransform(target);
    }
}

} // namespace rodozidi
