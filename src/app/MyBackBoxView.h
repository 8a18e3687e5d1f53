// A plain view that swallows every touch: nothing behind it (the canvas)
// sees a touch that lands on it.
#pragma once

#include "platform/View.h"

namespace rodozidi {

class MyBackBoxView : public View {
public:
    using View::View;

    void touchesBegan(const TouchSet&, const Event&) override {}
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesEnded(const TouchSet&, const Event&) override {}
    void touchesCancelled(const TouchSet&, const Event&) override {}
};

} // namespace rodozidi
