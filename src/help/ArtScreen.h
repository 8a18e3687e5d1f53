// The art screen: a headline, an introduction and the seventeen pattern-book
// plates as thumbnails under the sampler sheet, which takes the touches on
// it. A touch that reaches the main view controller closes the screen, as
// does the sheet's Home button. A phone shows the same screen on its side,
// as large as the phone's screen holds, on a black backdrop that covers the
// rest of the screen and passes its touches on to the controller.
#pragma once

#include "help/UsageScreen.h"

#include <memory>
#include <string>

namespace rodozidi {

class ArtHost {
public:
    virtual ~ArtHost() = default;
    virtual View* noRotateWrapper() = 0;
    virtual bool portrait() const = 0;
    virtual void showPortraitBlocker() = 0;
    virtual std::string headFont() const = 0;
    virtual void addText(const std::string& text, const Rect& at, const std::string& font, int size, double gray,
                         View& in) = 0;
    // The pattern book's plate image of a slot of its 5 by 4 grid; a blank
    // name for the three empty slots.
    virtual std::string plateImage(int slot) = 0;
    // The sampler sheet laid over the thumbnails, covering `frame`.
    virtual std::shared_ptr<View> makeSamplerSheet(const Rect& frame) = 0;
};

namespace ArtLayout {
inline constexpr Rect kFrame { 0, 0, 1024, 768 };
inline constexpr int kColumns = 5, kRows = 4;
// The slots the grid leaves empty.
constexpr bool emptySlot(int slot) { return slot == 9 || slot == 13 || slot == 14; }
// A thumbnail: three points larger on every side than the sheet's plate square.
constexpr Rect thumbnailFrame(int column, int row)
{
    return { 37.0 + 161 * column - 3, 102.0 + 161 * row - 3, 152, 152 };
}
} // namespace ArtLayout

class ArtScreen {
public:
    // The state is the one the usage screen keeps: one screen is on top.
    ArtScreen(ArtHost& host, UsageScreen& usage, bool phone = false) : m_host(host), m_usage(usage), m_phone(phone) {}
    ArtScreen(const ArtScreen&) = delete;
    ArtScreen& operator=(const ArtScreen&) = delete;

    // On a phone this is showArtiPhone.
    void showArt();
    void showArtiPhone();
    void hideArt();
    // The art screen's own hit test: nothing on it answers a touch.
    bool testVantryHit(Point point) const;
    View* artView() const { return m_view.get(); }
    // What fades in and out: the art view, or on a phone its backdrop.
    View* screenView() const { return m_screen.get(); }

private:
    std::shared_ptr<View> buildArtView();
    void present(const std::shared_ptr<View>& screen);

    ArtHost& m_host;
    UsageScreen& m_usage;
    bool m_phone;
    std::shared_ptr<View> m_view, m_screen;
};

} // namespace rodozidi
