#include "help/ArtScreen.h"

#include "platform/Animation.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/LocalizedStrings.h"
#include "platform/core/Log.h"

namespace rodozidi {

namespace {
constexpr double kFade = 1.0;
}

void ArtScreen::showArt()
{
    m_usage.setState(HelpScreenState::Art);
    logDebug("ART");
    auto view = View::make<View>(ArtLayout::kFrame);
    view->setBackgroundColor(Color::black());
    view->opaque = true;
    m_host.addText(localized("Vantry_Intro_Head"), { 25, 18, 800, 80 }, m_host.headFont(), 45, 0.85, *view);
    m_host.addText(localized("Vantry_Intro_Text"), { 680, 250, 320, 640 }, "Arial", 20, 0.85, *view);
    for (int column = 0; column < ArtLayout::kColumns; ++column)
        for (int row = 0; row < ArtLayout::kRows; ++row) {
            const int slot = column + ArtLayout::kColumns * row;
            if (ArtLayout::emptySlot(slot))
                continue;
            const Rect frame = ArtLayout::thumbnailFrame(column, row);
            auto plate = View::make<ImageView>(frame);
            const std::string name = m_host.plateImage(slot);
            if (name != " " && !name.empty())
                plate->setImage(Image::named(name));
            plate->opaque = true;
            view->addSubview(plate);
            auto mask = View::make<ImageView>(frame);
            mask->setImage(Image::named("MaskAlpha.png"));
            mask->opaque = false;
            view->addSubview(mask);
        }
    if (auto sheet = m_host.makeSamplerSheet(ArtLayout::kFrame)) {
        sheet->opaque = false;
        view->addSubview(sheet);
    }
    if (m_view)
        m_view->removeFromSuperview();
    m_view = view;
    View* wrapper = m_host.noRotateWrapper();
    if (!wrapper)
        return;
    wrapper->addSubview(view);
    wrapper->bringSubviewToFront(view);
    view->setAlpha(0);
    if (m_host.portrait())
        m_host.showPortraitBlocker();
    animate(kFade, [view] { view->setAlpha(1); });
}

void ArtScreen::hideArt()
{
    m_usage.setState(HelpScreenState::Passed);
    const std::shared_ptr<View> view = m_view;
    if (!view)
        return;
    animate(kFade, [view] { view->setAlpha(0); }, [this, view](bool) {
        view->removeFromSuperview();
        if (m_view == view)
            m_view.reset();
    });
}

bool ArtScreen::testVantryHit(Point point) const
{
    logDebug("%f %f\n", point.x, point.y);
    return false;
}

} // namespace rodozidi
