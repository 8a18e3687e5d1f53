// The smallest form of geometry mode as the main commands reach it: a shape
// being edited is redrawn with the new pen. Geometry mode's own step
// replaces it; until then there is no shape to redraw.
#pragma once

namespace rodozidi {

class GeometryModeStandIn {
public:
    virtual ~GeometryModeStandIn() = default;
    virtual void redrawGeoMode() { ++redraws; }
    virtual bool isInGeoMode() const { return false; }
    int redraws { 0 };
};

} // namespace rodozidi
