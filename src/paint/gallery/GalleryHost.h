// What the gallery needs of the main screen. Every operation has a harmless
// default, so the gallery works without the main screen's panels (tests, the
// launcher).
#pragma once

#include <memory>

namespace rodozidi {

class View;

class GalleryHost {
public:
    virtual ~GalleryHost() = default;
    // The pen-state panel (myControls), faded out while the gallery is open.
    virtual std::shared_ptr<View> penStatePanel() { return nullptr; }
    // The main screen is laid out for portrait.
    virtual bool isPortrait() const { return false; }
    // A sphere, solid, egg or hyperbolic view is shown; a load turns it off
    // first (weakTurnOffSphere).
    virtual bool sphereActive() const { return false; }
    virtual void weakTurnOffSphere() {}
    // Opening the gallery counts for the rating prompt (without showing it).
    virtual void significantEvent() {}
    // The export menu's button unselected, an open popover dismissed.
    virtual void dismissMenus() {}
};

} // namespace rodozidi
