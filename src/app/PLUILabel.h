// A label with a portrait and a landscape transform.
#pragma once

#include "app/PLView.h"
#include "platform/Label.h"

namespace rodozidi {

class PLUILabel : public Label, public PLView {
public:
    using Label::Label;
    View& plView() override { return *this; }
};

} // namespace rodozidi
