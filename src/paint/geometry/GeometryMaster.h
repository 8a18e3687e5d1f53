// What geometry mode needs of the main view controller. Every operation has
// a harmless default, so the engine edits shapes without the controller's
// panels (tests, the launcher).
#pragma once

namespace rodozidi {

class GeometryMaster {
public:
    virtual ~GeometryMaster() = default;
    // The menu container closes: a shape is about to be edited.
    virtual void hideMenu() {}
    // The geometry button is deselected (a modal editing has ended); geometry
    // mode has already switched the engine's geometryMode off.
    virtual void turnOffGeo() {}
};

} // namespace rodozidi
