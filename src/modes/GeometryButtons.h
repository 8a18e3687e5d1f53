// The geometry button (geometry mode on and off; a press of a second or more
// sends the last stroke once through the shape recognition) and the grid
// button (the fundamental region over the drawing, through the tools page).
// Neither checks the engine's block: both take effect at once. With a solid
// or the egg shown, geometry mode cannot be used, by tap or by long press.
#pragma once

#include "platform/core/Geometry.h"

#include <memory>

namespace rodozidi {

class Button;
class ModeControls;
class ModeEngine;
class ModeHost;
class Timer;
class View;

class GeometryButtons {
public:
    GeometryButtons(ModeControls& controls, ModeEngine& engine, ModeHost& host);
    ~GeometryButtons();
    GeometryButtons(const GeometryButtons&) = delete;
    GeometryButtons& operator=(const GeometryButtons&) = delete;

    // The start-up's geometry button, at the question-mark button's frame,
    // not yet in a view.
    std::shared_ptr<Button> makeGeoButton(const Rect& frame);
    // The tool column's grid button.
    std::shared_ptr<Button> makeGridButton(View* parent, const Rect& frame);
    // A grid button made by the tool column itself, whose action reaches
    // activateGrid through the column's host.
    void adoptGridButton(std::shared_ptr<Button> grid) { m_grid = std::move(grid); }

    // Showing and hiding the tablet's tool column.
    void addGeometryButton(View* column);
    void removeGeometryButton();

    void activateGeo();
    void geoDown();
    void geoUp();
    // The touch was taken away (a gesture, the system): no long press.
    void geoCancel();
    void geoTimerEvent();
    void turnOffGeo();
    void activateGrid();

    std::shared_ptr<Button> geoButton() const { return m_geo; }
    std::shared_ptr<Button> gridButton() const { return m_grid; }
    bool longPressPending() const { return m_timer != nullptr; }

    static constexpr double kLongPress = 1.0;

private:
    void cancelTimer();

    ModeControls& m_controls;
    ModeEngine& m_engine;
    ModeHost& m_host;
    std::shared_ptr<Button> m_geo, m_grid;
    std::shared_ptr<Timer> m_timer;
    bool m_targetsAttached { false };
};

} // namespace rodozidi
