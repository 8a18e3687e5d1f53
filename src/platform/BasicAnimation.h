// A layer animation from one value to another. An end left open is the
// layer's own value; byValue makes the missing end relative to the other.
#pragma once

#include "platform/LayerAnimation.h"

namespace rodozidi {

class BasicAnimation : public LayerAnimation {
public:
    using LayerAnimation::LayerAnimation;
    std::unique_ptr<LayerAnimation> clone() const override { return std::make_unique<BasicAnimation>(*this); }

    std::optional<LayerValue> fromValue;
    std::optional<LayerValue> toValue;
    // Numbers and points only.
    std::optional<LayerValue> byValue;

    std::optional<LayerValue> valueAt(double progress, const LayerValue& current) const override;
};

} // namespace rodozidi
