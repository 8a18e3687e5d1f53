// A image view with a portrait and a landscape transform.
#pragma once

#include "app/PLView.h"
#include "platform/ImageView.h"

namespace rodozidi {

class PLUIImageView : public ImageView, public PLView {
public:
    using ImageView::ImageView;
    View& plView() override { return *this; }
};

} // namespace rodozidi
