// The ring of tip pages over the main screen: one page at a time in a black
// panel, its neighbours loaded ahead on either side; Next and Back, swipes
// and taps near the edges turn it, wrapping at both ends. The tip number is
// kept in the user defaults ("tipNumber"), so it reopens where it was left.
// The arrow outside the panel points at what the current tip explains.
#pragma once

#include "help/TipArrow.h"
#include "help/TipHost.h"
#include "help/TipNavigation.h"

#include <memory>
#include <string>

namespace rodozidi {

class Button;
class SwipeOverlay;
class Timer;
class View;
class WebView;

// The outside link behind a tap on a tip page, by the tap's height.
enum class TipLink { None, Web, WebQWE, WebInsta, WebAppStore, ZRQ };
TipLink tipLinkAt(bool iPad, int tip, double y);

class TipCarousel final : public TipNavigation {
public:
    // The panel opens this long after the last page that failed to report its load.
    static constexpr double kFirstPageTimeout = 1.5;
    static constexpr double kPageStep = 600;

    TipCarousel(TipHost& host, TipDevice device);
    ~TipCarousel() override;
    TipCarousel(const TipCarousel&) = delete;
    TipCarousel& operator=(const TipCarousel&) = delete;

    // The tip button: opens or closes; the sender shows whether it is open.
    // Nothing happens while a stroke is drawn (`inStroke`).
    void showTip(View* sender, bool inStroke);
    void showTip();
    void hideTip();
    // The version-2 hint's button: to the first of the version-2 tips.
    void gotoVers2Tips();
    // The landscape or portrait place of an open panel.
    void orientationChanged(bool portrait);

    // --- TipNavigation
    bool blockTipMove() const override;
    void setTipShift(double shift) override;
    void tipForward() override;
    void tipBack() override;
    void tipStay() override;
    void tipTap(Point point) override;

    // The page names and the bundle resource of each.
    std::string tipContent(int n) const;
    int nextTipNumb(int n) const;
    int prevTipNumb(int n) const;
    std::shared_ptr<WebView> prepareTipPage(const std::string& name);

    int currentTip() const { return m_tip; }
    // True from the opening until the end of the closing fade.
    bool exists() const { return m_panel != nullptr; }
    // The panel is on screen (its first page loaded, or the wait timed out).
    bool shown() const;
    View* panel() const { return m_panel.get(); }
    SwipeOverlay* overlay() const { return m_overlay.get(); }
    WebView* centrePage() const { return m_centre.get(); }
    WebView* leftPage() const { return m_left.get(); }
    WebView* rightPage() const { return m_right.get(); }
    Button* closeButton() const { return m_close.get(); }
    Button* nextButton() const { return m_next.get(); }
    Button* backButton() const { return m_back.get(); }
    TipArrow& arrow() { return m_arrow; }
    // What the tool column moves along with itself.
    View* tipArrowHolder() const { return m_arrow.container(); }

    // The geometry of the device's panel, in the panel's coordinates where not the root's.
    Rect panelFrame() const;
    Rect pageFrame() const;
    Rect overlayFrame() const;

private:
    class PageDelegate;
    void setupTipPages(int n);
    void rearrangeTipSubviews();
    void firstPageLoaded();
    // One slide of the three pages; `step` is +1 forward, -1 back, 0 stay.
    void slide(int step);
    void finishTurn(int step);
    void placePages(double shift);
    void moveArrow();
    double phoneOffset() const;

    TipHost& m_host;
    TipDevice m_device;
    TipArrow m_arrow;
    std::shared_ptr<PageDelegate> m_delegate;
    std::shared_ptr<View> m_panel;
    std::shared_ptr<SwipeOverlay> m_overlay;
    std::shared_ptr<WebView> m_centre, m_right, m_left;
    std::shared_ptr<Button> m_close, m_next, m_back;
    std::shared_ptr<Timer> m_firstPageTimer;
    int m_tip { 0 };
    bool m_waitingForFirstPage { false };
    // True from hideTip on: slides and fades that end later leave it alone.
    bool m_closing { false };
    // Completions that run after this carousel has gone do nothing.
    std::shared_ptr<bool> m_alive { std::make_shared<bool>(true) };
};

} // namespace rodozidi
