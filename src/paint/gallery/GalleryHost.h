// What the gallery needs of the main screen. The gallery also works with no
// host (tests); a host answers every operation.
#pragma once

#include <memory>

namespace rodozidi {

class View;

class GalleryHost {
public:
    virtual ~GalleryHost() = default;
    // The pen-state panel (myControls), faded out while the gallery is open.
    virtual std::shared_ptr<View> penStatePanel() = 0;
    // The main screen is laid out for portrait.
    virtual bool isPortrait() const = 0;
    // A sphere, solid, egg or hyperbolic view is shown; a load turns it off
    // first (weakTurnOffSphere).
    virtual bool sphereActive() const = 0;
    virtual void weakTurnOffSphere() = 0;
    // Opening the gallery counts for the rating prompt (without showing it).
    virtual void significantEvent() = 0;
    // The export menu's button unselected, an open popover dismissed.
    virtual void dismissMenus() = 0;
};

} // namespace rodozidi
