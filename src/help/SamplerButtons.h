// The pattern-book sampler: a clear sheet over the art screen's grid of 17
// plates. A tap on a plate zooms it up on a black backdrop with its symmetry
// marks and the group's panels; the close button shrinks it back. Escape
// closes an open plate, then the book. Opening
// and closing are one state machine, and taps while a plate moves are
// ignored, so there is never a second backdrop.
#pragma once

#include "help/SamplerHost.h"
#include "help/SymmetryAnnotation.h"
#include "platform/View.h"

#include <array>
#include <memory>

namespace rodozidi {

class Button;

enum class SamplerState { Closed, Opening, Open, Closing };

class SamplerButtons final : public View, public SampleCloser {
public:
    SamplerButtons(const Rect& frame, SamplerHost& host);

    // The transform that lays a view with frame `finalRect` exactly over the square `rect`.
    AffineTransform trafoFromRect(const Rect& rect) const;
    // Opens the plate of a slot (empty slots and taps during a transition do nothing).
    void selectSample(int slot, const Rect& rect);
    void deselectSample() override;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    // The sheet keeps its touches: nothing beneath it sees them.
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesEnded(const TouchSet&, const Event&) override {}
    void touchesCancelled(const TouchSet&, const Event&) override {}
    bool performKeyCommand(const KeyPress& key) override;

    // The slot under a point of the sheet, or -1 (gaps, outside the grid).
    static int slotAt(Point point);

    SamplerState state() const { return m_state; }
    int openSlot() const { return m_openSlot; }
    const std::shared_ptr<Button>& homeButton() const { return m_home; }

    Rect finalRect { 30, 90, 640, 640 };
    std::array<std::shared_ptr<View>, 20> sandwiches;
    std::shared_ptr<View> activeSandwich;
    std::shared_ptr<View> sample;
    Rect myRect;
    std::shared_ptr<SymmetryAnnotation> anot;
    std::shared_ptr<View> infoPanel;
    std::shared_ptr<View> headerPanel;

private:
    SamplerHost& m_host;
    std::shared_ptr<Button> m_home;
    SamplerState m_state { SamplerState::Closed };
    int m_openSlot { -1 };
};

} // namespace rodozidi
