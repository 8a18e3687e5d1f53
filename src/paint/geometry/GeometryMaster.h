// What geometry mode needs of the main view controller. Geometry mode also
// edits shapes with no master (tests, the launcher); a master answers every
// operation.
#pragma once

namespace rodozidi {

class GeometryMaster {
public:
    virtual ~GeometryMaster() = default;
    // The menu container closes: a shape is about to be edited.
    virtual void hideMenu() = 0;
    // The geometry button is deselected (a modal editing has ended); geometry
    // mode has already switched the engine's geometryMode off.
    virtual void turnOffGeo() = 0;
};

} // namespace rodozidi
