// The tablet's two layouts in one landscape design space: a turn to portrait
// rotates the container a quarter turn and gives each control its portrait
// transform; a turn back restores the landscape ones. adjustUI shows the
// button group of the current mode. Phones keep one layout; their side
// boxes' frames are computed here.
#pragma once

#include "platform/Window.h"
#include "platform/core/Geometry.h"

namespace rodozidi {

class RodozidiViewController;

// The pen panel's place at rest: a narrow screen's is a little smaller.
AffineTransform penPanelRest(bool zoll11);

class OrientationLayout {
public:
    explicit OrientationLayout(RodozidiViewController& controller);

    void orientationChanged(DeviceOrientation orientation);
    void gotoPortrait();
    void gotoLandscape();
    void setPortraitPosition();
    void setLandscapePosition();
    void setRestPortrait();
    void setRestLandscape();
    void adjustUI();
    void adaptMenuContainer();
    // The presets panel's own layout for the current orientation.
    void adaptPresetView();
    // The panel's outer frame in the pen panel, open or closed.
    Rect presetPanelFrame(bool portrait, bool open) const;
    // The quick-access button's turn: upside down while the panel is open.
    AffineTransform presetButtonTurn() const;
    // The platform's code of the way the screen stands: portrait 1, upside
    // down 2, landscape right 3, left 4. The last upright turn, or the start's.
    int interfaceOrientation() const;
    // Covers the screen with a dimmed, blurred copy of itself and a prompt to
    // turn to landscape, until the next switch to landscape.
    void showPortraitBlocker();

    void setLandscapeGroups(float x, float y);
    void setPortraitGroups(float x, float y);
    void setLandscapeRos(float x, float y);
    void setPortraitRos(float x, float y);
    void setLandscapeSphere(float x, float y);
    void setPortraitSphere(float x, float y);

    // The phone side boxes' frames for their current state.
    Rect uiBoxFrame() const;
    Rect switchBoxFrame() const;

private:
    // The panel's outer frame for the orientation, open or closed.
    void placePresetPanel(bool portrait);
    // Covers the canvas beside a solid's picture, under the pen panel.
    void coverBesideSolid(bool solid);

    RodozidiViewController& m_c;
    DeviceOrientation m_last {};
    std::shared_ptr<View> m_besideSolid;
};

} // namespace rodozidi
