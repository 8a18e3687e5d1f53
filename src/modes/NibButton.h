// The nib button: a tap chooses the nib, a drag turns it. While a drag runs
// its touch area reaches `size` points beyond its bounds, and it keeps where
// the touch is in its reference view (the screen's root view), so the drag's
// angle is measured in the same points wherever the button sits.
#pragma once

#include "platform/Button.h"

#include <memory>

namespace rodozidi {

class NibButton final : public Button {
public:
    using Button::Button;

    float size { 0 };
    void setReferenceView(View* view) { m_reference = view ? view->weak_from_this() : std::weak_ptr<View> {}; }
    Point touchLocation() const { return m_location; }

    bool pointInside(Point point, const Event* event = nullptr) const override;

protected:
    bool beginTracking(const Touch& touch, const Event& event) override;
    bool continueTracking(const Touch& touch, const Event& event) override;
    void endTracking(const Touch& touch, const Event& event) override;

private:
    void record(const Touch& touch);
    std::weak_ptr<View> m_reference;
    Point m_location;
};

} // namespace rodozidi
