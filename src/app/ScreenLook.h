// What a person checks by eye about the controls and texts on the screen,
// as extra fields of the script's controls and texts lists: whether a tap
// on a control's face reaches another control, whether it shows anything,
// what it stands on, and whether a text has the room it needs.
#pragma once

#include "platform/core/Geometry.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace rodozidi {

class View;

class ScreenLook {
public:
    // `canvas`: the drawing's views, which are no ground for a control.
    // `takesTouches`: which views the controls list counts as controls.
    ScreenLook(View& root, std::set<const View*> canvas, std::function<bool(View&)> takesTouches);

    // whole= (its frame, not clipped), shows= (0: no picture, text or ground
    // of its own), over= (of 100 points of its face, how many a tap gives
    // to another control) and overBy=, ground= (the frame of what it stands
    // on, "-" for the bare drawing) and own= (1: a ground of its own).
    std::string controlFields(View& control) const;
    // box= (the room the text has on the screen), room= and need= (the room
    // and the measured size in the view's own points), drawn=
    // (where it is set) and shown= (what the clipping views and the screen
    // leave), for a label's text and a button's title; "" for others.
    std::string textFields(View& view) const;

private:
    std::shared_ptr<View> hit(Point p) const;
    // The visible part of a view's frame: its clipping ancestors and the screen.
    Rect visiblePart(const View& view, const Rect& frame) const;
    bool isGround(const View& view) const;

    View& m_root;
    std::set<const View*> m_canvas;
    std::function<bool(View&)> m_takesTouches;
    // Every shown view, in the order drawn.
    std::vector<View*> m_drawn;
};

} // namespace rodozidi
