// A text view with a portrait and a landscape transform.
#pragma once

#include "app/PLView.h"
#include "platform/TextView.h"

namespace rodozidi {

class PLUITextView : public TextView, public PLView {
public:
    using TextView::TextView;
    View& plView() override { return *this; }
};

} // namespace rodozidi
