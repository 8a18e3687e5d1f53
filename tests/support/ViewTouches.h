// One finger sent straight to a view's touch handlers, for tests of single
// controls that need no window.
#pragma once

#include "platform/Event.h"
#include "platform/Touch.h"
#include "platform/View.h"

#include <memory>

namespace rodozidi {

// Builds one touch from a point in the view's own coordinates, wraps it in an event and calls the
// view's handler for that phase directly, without hit testing.
struct ViewTouches {
    static std::shared_ptr<Touch> touchAt(View& view, Point local, TouchPhase phase)
    {
        auto t = std::make_shared<Touch>();
        // Each call makes a new Touch whose previous location equals its current one, so a control
        // sees no movement within a touch and no shared identity between begin, moveTo and end.
        t->windowLocation = t->previousWindowLocation = view.convertPoint(local, nullptr);
        t->phase = phase;
        return t;
    }
    static Event eventOf(const std::shared_ptr<Touch>& t)
    {
        Event e;
        e.setAllTouches({ t });
        return e;
    }
    static void begin(View& view, Point local)
    {
        auto t = touchAt(view, local, TouchPhase::Began);
        view.touchesBegan({ t }, eventOf(t));
    }
    static void moveTo(View& view, Point local)
    {
        auto t = touchAt(view, local, TouchPhase::Moved);
        view.touchesMoved({ t }, eventOf(t));
    }
    static void end(View& view, Point local)
    {
        auto t = touchAt(view, local, TouchPhase::Ended);
        view.touchesEnded({ t }, eventOf(t));
    }
};

} // namespace rodozidi
