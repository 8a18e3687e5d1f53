// A plain view with a portrait and a landscape transform.
#pragma once

#include "app/PLView.h"
#include "platform/View.h"

namespace rodozidi {

class PLUIView : public View, public PLView {
public:
    using View::View;
    View& plView() override { return *this; }
};

} // namespace rodozidi
