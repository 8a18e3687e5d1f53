// The paint view as the view tree sees it: a multi-touch view over the
// canvas whose touches go to the stroke input of the engine it shows.
#pragma once

#include "platform/View.h"

namespace rodozidi {

class StrokeInput;

class PaintTouchView : public View {
public:
    explicit PaintTouchView(const Rect& frame = { 0, 0, 1024, 768 });

    // Not owned; touches are dropped while none is set.
    void setInput(StrokeInput* input);
    StrokeInput* input() const { return m_input; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

private:
    StrokeInput* m_input { nullptr };
};

} // namespace rodozidi
