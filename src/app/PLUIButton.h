// A button with a portrait and a landscape transform.
#pragma once

#include "app/PLView.h"
#include "platform/Button.h"

namespace rodozidi {

class PLUIButton : public Button, public PLView {
public:
    using Button::Button;
    View& plView() override { return *this; }
};

} // namespace rodozidi
