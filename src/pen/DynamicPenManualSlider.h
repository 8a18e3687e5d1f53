// The manual slider of the dynamic pen panel, as the model reads it.
#pragma once

namespace rodozidi {

class DynamicPenManualSlider {
public:
    virtual ~DynamicPenManualSlider() = default;
    virtual float manualSliderValue() const = 0;
};

} // namespace rodozidi
