// The demo of the surviving-symmetries page: five icons (a 2-, 3- and 4-fold
// centre, a mirror and a glide), each twice at one place, a base copy and a
// translucent overlay. A tap plays the icon's symmetry on the overlay; six
// deformations squeeze or shear every icon, and the reader sees whether the
// moved overlay still lands on the base.
//
// A change of deformation first relaxes the icons to the identity and then
// deforms them to the new map. Each change carries a generation: only the
// relaxing animations of the latest change start the second half, so a
// change made while another runs is always applied.
#pragma once

#include "book/LatticeDeformation.h"
#include "platform/KeyframeAnimation.h"
#include "platform/View.h"

#include <array>
#include <memory>
#include <vector>

namespace rodozidi {

class ImageView;

class SqueezeShear : public View {
public:
    explicit SqueezeShear(const Rect& frame);
    // The view with its icons, undeformed.
    static std::shared_ptr<SqueezeShear> initWithFrame(const Rect& frame);

    void selectSqueeze(int n);
    void touchesBegan(const TouchSet& touches, const Event& event) override;

    void anim1();
    void anim2();
    void anim3();
    void anim4();
    void anim5();
    void firstAnimPart(int n);
    void secondAnimPart();

    // The keyframes of the mirror and the glide for the state as it stands.
    std::vector<AffineTransform> mirrorKeyframes() const;
    std::vector<AffineTransform> glideKeyframes() const;
    // The glide's step and the frame its axis is taken in, for a deformation.
    static double glideStep(int squeezeIndex);
    static AffineTransform glideFrame(int squeezeIndex);

    int squeezeIndex { 0 };
    // The deformation the latest change asked for.
    int requestedIndex { 0 };
    double mirrorSign { 1 };
    double glideSign { 1 };
    double glidePhase { 0 };
    // Relaxing animations of the latest change started and not yet stopped.
    int animcount { 0 };
    bool triggersecond { false };
    // Counts the deformation changes; a relax of an older one is ignored.
    int generation { 0 };

    // cont[k] holds img[k] (k = 0..4 for icons 1..5); contA[k] the overlays.
    std::array<std::shared_ptr<View>, 5> cont;
    std::array<std::shared_ptr<View>, 5> contA;
    std::shared_ptr<View> cont5aa;
    std::array<std::shared_ptr<ImageView>, 5> img;
    std::array<std::shared_ptr<ImageView>, 5> imgA;

    // The ten image views in the order the deformation reaches them.
    std::vector<std::shared_ptr<ImageView>> deformedViews() const;

private:
    class RelaxWatch;
    friend class RelaxWatch;
    void build();
    void relaxStarted(int gen);
    void relaxStopped(int gen);
    KeyframeAnimation transformAnimation(const std::vector<AffineTransform>& frames, double duration) const;
    std::shared_ptr<RelaxWatch> m_watch;
};

} // namespace rodozidi
