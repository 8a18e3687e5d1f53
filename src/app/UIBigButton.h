// A button whose touch area reaches `size` points beyond its bounds on every
// side, so a drag that starts on it keeps counting as inside far away.
#pragma once

#include "platform/Button.h"

namespace rodozidi {

class UIBigButton : public Button {
public:
    using Button::Button;

    float size() const { return m_size; }
    void setSize(float size) { m_size = size; }

    bool pointInside(Point point, const Event* event = nullptr) const override;

private:
    float m_size { 0 };
};

} // namespace rodozidi
