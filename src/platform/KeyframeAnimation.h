// A layer animation through a list of values. Linear calculation blends
// neighbouring values; discrete calculation shows each value in turn without
// blending. Without key times the values are spread evenly: linearly from
// the first at 0 to the last at 1, discretely each for an equal share.
#pragma once

#include "platform/LayerAnimation.h"

#include <vector>

namespace rodozidi {

enum class CalculationMode { Linear, Discrete };

class KeyframeAnimation : public LayerAnimation {
public:
    using LayerAnimation::LayerAnimation;
    std::unique_ptr<LayerAnimation> clone() const override { return std::make_unique<KeyframeAnimation>(*this); }

    std::vector<LayerValue> values;
    // Rising fractions 0..1, one per value (linear) or per value plus one
    // (discrete); ignored when they do not fit the values.
    std::vector<double> keyTimes;
    CalculationMode calculationMode { CalculationMode::Linear };

    std::optional<LayerValue> valueAt(double progress, const LayerValue& current) const override;

private:
    bool keyTimesFit() const;
};

} // namespace rodozidi
