// The paint view's presentation: the screen state of a frame, the back
// end's frames as the view's contents (fitted where the back end draws for
// a fixed size), the relayout variants, and the solid, egg and disc views
// with the solid's spin.
#pragma once

#include "gpu/RGBAImage.h"
#include "gpu/ScreenState.h"
#include "paint/render/RenderBackend.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rodozidi {

class DisplayLink;
class HyperbolicTiling;
class PaintViewEngine;
class SphereView;

class PaintViewPresenter {
public:
    explicit PaintViewPresenter(PaintViewEngine& engine);
    ~PaintViewPresenter();

    ScreenState screenState() const;
    // Composes and shows a frame (relayout) or shows one from the last
    // composition (smrelayout); weakRelayout lays the tiles out only.
    void relayout();
    void smrelayout();
    void weakRelayout();
    int framesShown() const { return m_framesShown; }

    SphereView* sphereView();
    HyperbolicTiling* hyperbolicTiling();
    void performOnBackend(const std::function<void()>& job);
    void showPresentedFrame();
    void initGeometry();
    void setHypMode(int variant, int group);
    // The spin runs (animating, the engine blocked) or stops.
    void spin(bool run);
    void spinFrame(double timestamp);
    void stopAnimation();
    // The display link of the solid's spin while it runs.
    std::weak_ptr<DisplayLink> displayLink() const;

private:
    void presentFrame(bool compose);
    // The presented frame becomes the view's contents. A frame whose
    // changes lead from the one shown changes the shown image only there;
    // others replace all of it (see PresentResult).
    void showFrame(const SharedFrame& frame, std::uint64_t serial, std::uint64_t changedSince,
        const std::vector<FrameBox>& changes);

    PaintViewEngine& m_engine;
    int m_framesShown { 0 };
    // The back end's frame height over the view's (768 / the view's height
    // for the Metal view), kept by relayout for the solid's touch mapping.
    float m_correcturescale { 1.0f };
    std::shared_ptr<DisplayLink> m_spinLink;
    // The last frame shown on the main thread, reused by the next one, and
    // the upright frame a view of another size is fitted from.
    QImage m_shown;
    QImage m_upright;
    // The number of the frame m_shown holds (0: none known) and the view
    // size it was fitted to.
    std::uint64_t m_shownSerial { 0 };
    Size m_shownSize;
};

} // namespace rodozidi
