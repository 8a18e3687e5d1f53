// Geometry mode as the main commands and the pen sliders reach it: a shape
// being edited is redrawn with the new pen. Until the launcher attaches the
// engine's geometry mode there is no shape to redraw.
#pragma once

#include "paint/geometry/GeometryMode.h"

namespace rodozidi {

class GeometryModeStandIn {
public:
    virtual ~GeometryModeStandIn() = default;
    void attach(GeometryMode* mode) { m_mode = mode; }
    virtual void redrawGeoMode()
    {
        ++redraws;
        if (m_mode)
            m_mode->redrawGeoMode();
    }
    virtual bool isInGeoMode() const { return m_mode && m_mode->isInGeoMode(); }
    int redraws { 0 };

private:
    GeometryMode* m_mode { nullptr };
};

} // namespace rodozidi
