/*
 * Builds a sheet of headline, text and a grid of masked thumbnails, fades it in over the host's
 * wrapper view and fades it out again. On a phone the sheet is scaled, turned if need be and set
 * on a black backdrop; otherwise it is shown as built. m_view holds the sheet and m_screen the
 * root that is attached and faded, so the two differ only on a phone. Both showing paths end in
 * present, which replaces the earlier root.
 */
#include "help/ArtScreen.h"

#include "platform/Animation.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/LocalizedStrings.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <numbers>

namespace rodozidi {

namespace {
constexpr double kFade = 1.0;
}

std::shared_ptr<View> ArtScreen::buildArtView()
{
    auto view = View::make<View>(ArtLayout::kFrame);
    view->setBackgroundColor(Color::black());
    view->opaque = true;
    m_host.addText(localized("Vantry_Intro_Head"), { 25, 18, 800, 80 }, m_host.headFont(), 45, 0.85, *view);
    m_host.addText(localized("Vantry_Intro_Text"), { 680, 250, 320, 640 }, "Arial", 20, 0.85, *view);
    for (int column = 0; column < ArtLayout::kColumns; ++column)
        for (int row = 0; row < ArtLayout::kRows; ++row) {
            // Slots count along a row first, though the loops run down the columns: column 1 of
            // row 2 is slot 1 + 2 * kColumns.
            const int slot = column + ArtLayout::kColumns * row;
            if (ArtLayout::emptySlot(slot))
                continue;
            const Rect frame = ArtLayout::thumbnailFrame(column, row);
            auto plate = View::make<ImageView>(frame);
            const std::string name = m_host.plateImage(slot);
            // A single space also means no picture; the plate then stays without an image but
            // still gets its mask.
            if (name != " " && !name.empty())
                plate->setImage(Image::named(name));
            plate->opaque = true;
            view->addSubview(plate);
            auto mask = View::make<ImageView>(frame);
            mask->setImage(Image::named("MaskAlpha.png"));
            mask->opaque = false;
            view->addSubview(mask);
        }
    // Added last so that it lies above the plates and masks; the host may return none.
    if (auto sheet = m_host.makeSamplerSheet(ArtLayout::kFrame)) {
        sheet->opaque = false;
        view->addSubview(sheet);
    }
    return view;
}

void ArtScreen::present(const std::shared_ptr<View>& screen)
{
    if (m_screen)
        m_screen->removeFromSuperview();
    // Kept even without a wrapper, when the screen is neither attached nor faded in.
    m_screen = screen;
    View* wrapper = m_host.noRotateWrapper();
    if (!wrapper)
        return;
    wrapper->addSubview(screen);
    wrapper->bringSubviewToFront(screen);
    screen->setAlpha(0);
    if (m_host.portrait())
        m_host.showPortraitBlocker();
    animate(kFade, [screen] { screen->setAlpha(1); });
}

void ArtScreen::showArt()
{
    if (m_phone) {
        showArtiPhone();
        return;
    }
    m_usage.setState(HelpScreenState::Art);
    logDebug("ART");
    m_view = buildArtView();
    present(m_view);
}

void ArtScreen::showArtiPhone()
{
    m_usage.setState(HelpScreenState::Art);
    logDebug("ART");
    View* wrapper = m_host.noRotateWrapper();
    const Rect room = wrapper ? wrapper->bounds() : ArtLayout::kFrame;
    // Black over the whole screen: nothing of the drawing's controls shows
    // or takes a touch, and a touch beside the sheet closes the screen.
    auto backdrop = View::make<View>(room);
    backdrop->setBackgroundColor(Color::black());
    backdrop->opaque = true;
    m_view = buildArtView();
    // A screen taller than wide holds the sheet best on its side.
    const Size size = room.size;
    const bool turn = size.height > size.width;
    const Size art = ArtLayout::kFrame.size;
    // A quarter turn swaps the sheet's sides, so its height is fitted to the room's width. For a
    // 1000 by 800 sheet in a 400 by 800 room that gives min(0.5, 0.8) = 0.5, against 0.4 unturned.
    const double scale = turn ? std::min(size.width / art.height, size.height / art.width)
                              : std::min(size.width / art.width, size.height / art.height);
    AffineTransform t = AffineTransform::makeScale(scale, scale);
    if (turn)
        t = t.rotatedBy(std::numbers::pi / 2);
    m_view->setCenter(backdrop->bounds().center());
    m_view->setTransform(t);
    backdrop->addSubview(m_view);
    present(backdrop);
}

void ArtScreen::hideArt()
{
    // The state changes even when there is no screen to fade.
    m_usage.setState(HelpScreenState::Passed);
    const std::shared_ptr<View> screen = m_screen;
    if (!screen)
        return;
    // Weak in the completion: the fade itself holds the screen.
    animate(kFade, [screen] { screen->setAlpha(0); }, [this, weak = std::weak_ptr<View>(screen)](bool) {
        const auto faded = weak.lock();
        if (!faded)
            return;
        faded->removeFromSuperview();
        // Another screen may have been presented during the fade; its pointers must survive this
        // completion.
        if (m_screen == faded) {
            m_screen.reset();
            m_view.reset();
        }
    });
}

bool ArtScreen::testVantryHit(Point point) const
{
    logDebug("%f %f\n", point.x, point.y);
    return false;
}

} // namespace rodozidi
