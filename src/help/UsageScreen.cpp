/*
 * Shows and hides the full-screen usage figure with its labels, and decides what a touch on the
 * controller does while help is up. The show methods set m_state first, build a view from a figure
 * and one of the two label tables, and hand it to present(), which puts it into the host's wrapper
 * and fades it in. hideUsage() sets the state to Passed at once but keeps m_view until its fade
 * ends. A new view may therefore replace the old one during that fade, and the completion has to
 * tell the two apart.
 */
#include "help/UsageScreen.h"

#include "platform/Animation.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/LocalizedStrings.h"
#include "platform/PresentationOverlay.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <numbers>

namespace rodozidi {

namespace {

constexpr double kFade = 1.0;
const char* const kFont = "Arial";

// Boxes are in points of the 1024 by 768 view. UsageFigure finds its group boxes by these keys: a
// renamed key loses its box, and a moved label takes it along. For C1 to C3 the last text ends at
// 118 + min(40, 18 * 1.2 + 8) = 147.6, which gives a box from y 56 with a height of 95.6.
constexpr std::array kLandscape = {
    UsageLabel { "Usage_P", 15, 266, 400, 40, 23, false },
    UsageLabel { "Usage_W1", 83, 322, 400, 40, 18, false },
    UsageLabel { "Usage_W2", 83, 365, 400, 40, 18, false },
    UsageLabel { "Usage_W2a", 83, 408, 400, 40, 18, false },
    UsageLabel { "Usage_W3", 83, 451, 400, 40, 18, false },
    UsageLabel { "Usage_W4", 83, 494, 400, 40, 18, false },
    UsageLabel { "Usage_W5", 83, 537, 400, 40, 18, false },
    UsageLabel { "Usage_W6", 83, 580, 400, 40, 18, false },
    UsageLabel { "Usage_W7", 83, 623, 400, 40, 18, false },
    UsageLabel { "Usage_W8", 83, 666, 400, 40, 18, false },
    UsageLabel { "Usage_W9", 83, 709, 400, 40, 18, false },
    UsageLabel { "Usage_C1", 320, 62, 800, 40, 23, false },
    UsageLabel { "Usage_C2", 350, 94, 800, 40, 18, false },
    UsageLabel { "Usage_C3", 350, 118, 800, 40, 18, false },
    UsageLabel { "Usage_S1", 320, 187, 800, 40, 23, false },
    UsageLabel { "Usage_S2", 408, 223, 800, 40, 18, false },
    UsageLabel { "Usage_S3", 408, 253, 800, 40, 18, false },
    UsageLabel { "Usage_S4", 408, 283, 800, 40, 18, false },
    UsageLabel { "Usage_S5", 408, 313, 800, 40, 18, false },
    UsageLabel { "Usage_S6", 408, 343, 800, 40, 18, false },
    UsageLabel { "Usage_D1", 375, 380, 800, 40, 16, false },
    UsageLabel { "Usage_D2", 375, 400, 800, 40, 16, false },
    UsageLabel { "Usage_D3", 375, 420, 800, 40, 16, false },
    UsageLabel { "Usage_P1", 860, 590, 800, 40, 16, false },
    UsageLabel { "Usage_G1", 320, 460, 800, 40, 23, false },
    UsageLabel { "Usage_G2", 350, 492, 800, 40, 18, false },
    UsageLabel { "Usage_G3", 350, 514, 800, 40, 18, false },
    UsageLabel { "Usage_G4", 350, 536, 800, 40, 18, false },
    UsageLabel { "Usage_G5", 350, 558, 800, 40, 18, false },
    UsageLabel { "Usage_H", 570, 400, 800, 40, 18, false },
    UsageLabel { "Usage_Head", 350, 620, 800, 140, 52, true },
};

// Boxes are in points of the upright 768 by 1024 view. One tall label, CX or GX, stands for the
// separate C and G lines of the landscape table, so UsageFigure counts text lines for its height:
// GX ends at 230 + min(240, 18 * 1.2 * 7 + 8) = 389.2.
constexpr std::array kPortrait = {
    UsageLabel { "Usage_P", 15, 221, 400, 40, 23, false },
    UsageLabel { "Usage_W1", 73, 292, 400, 40, 18, false },
    UsageLabel { "Usage_W2", 73, 335, 400, 40, 18, false },
    UsageLabel { "Usage_W2a", 73, 378, 400, 40, 18, false },
    UsageLabel { "Usage_W3", 73, 421, 400, 40, 18, false },
    UsageLabel { "Usage_W4", 73, 464, 400, 40, 18, false },
    UsageLabel { "Usage_W5", 73, 507, 400, 40, 18, false },
    UsageLabel { "Usage_W6", 73, 550, 400, 40, 18, false },
    UsageLabel { "Usage_W7", 73, 593, 400, 40, 18, false },
    UsageLabel { "Usage_W8", 73, 636, 400, 40, 18, false },
    UsageLabel { "Usage_W9", 73, 679, 400, 40, 18, false },
    UsageLabel { "Usage_C1", 560, 510, 200, 240, 23, false },
    UsageLabel { "Usage_CX", 560, 580, 200, 340, 18, false },
    UsageLabel { "Usage_S1", 320, 254, 220, 80, 23, false },
    UsageLabel { "Usage_S2", 398, 333, 800, 40, 18, false },
    UsageLabel { "Usage_S3a", 398, 363, 800, 40, 18, false },
    UsageLabel { "Usage_S4a", 398, 393, 800, 40, 18, false },
    UsageLabel { "Usage_S5a", 398, 423, 800, 40, 18, false },
    UsageLabel { "Usage_S6a", 398, 453, 800, 40, 18, false },
    UsageLabel { "Usage_D1", 360, 500, 800, 40, 16, false },
    UsageLabel { "Usage_D2", 360, 520, 800, 40, 16, false },
    UsageLabel { "Usage_D3", 360, 540, 800, 40, 16, false },
    UsageLabel { "Usage_P1", 380, 910, 800, 40, 16, false },
    UsageLabel { "Usage_G1", 560, 170, 200, 80, 23, false },
    UsageLabel { "Usage_GX", 560, 230, 200, 240, 18, false },
    UsageLabel { "Usage_H", 340, 670, 200, 40, 18, false },
    UsageLabel { "Usage_Head", 350, 60, 500, 140, 52, true },
};

} // namespace

namespace UsageLayout {

std::span<const UsageLabel> landscape() { return kLandscape; }
std::span<const UsageLabel> portrait() { return kPortrait; }

AffineTransform portraitTransform()
{
    // The shift is applied before the turn, which carries it along: (128, 128) becomes (128,
    // -128). The centre of the portrait frame, (384, 512), thus lands on (512, 384), the wrapper's
    // centre. With the two factors swapped it would land on (512, 640).
    return AffineTransform::makeTranslation(128, 128).concat(AffineTransform::makeRotation(-std::numbers::pi / 2));
}

} // namespace UsageLayout

ControllerTouch controllerTouch(bool hintShown, HelpScreenState state)
{
    // The hint comes before any help screen: a touch takes it away and leaves the screen's state
    // for a later touch.
    if (hintShown)
        return ControllerTouch::HideHint;
    switch (state) {
    case HelpScreenState::Usage:
        return ControllerTouch::HideUsage;
    case HelpScreenState::Art:
        return ControllerTouch::HideArt;
    case HelpScreenState::Start:
    case HelpScreenState::Passed:
        break;
    }
    return ControllerTouch::Nothing;
}

void UsageScreen::fill(View& view, std::span<const UsageLabel> labels)
{
    for (const UsageLabel& label : labels)
        m_host.addText(localized(label.key), { label.x, label.y, label.width, label.height }, kFont, label.size,
                       label.headline ? 0.95 : 0.85, view);
}

void UsageScreen::present(const std::shared_ptr<View>& view)
{
    View* wrapper = m_host.noRotateWrapper();
    // A view that is still up, or still fading out, goes at once, so that the new one does not
    // share the wrapper with it.
    if (m_view)
        m_view->removeFromSuperview();
    // Kept even without a wrapper: hideUsage() then finds a view with no superview and sets up no
    // touch catcher.
    m_view = view;
    if (!wrapper)
        return;
    wrapper->addSubview(view);
    wrapper->bringSubviewToFront(view);
    view->setAlpha(0);
    animate(kFade, [view] { view->setAlpha(1); });
}

void UsageScreen::showUsage()
{
    // Checked first, since a phone uses the portrait layout whatever the host's orientation is.
    if (m_phone) {
        showUsageiPhone();
        return;
    }
    if (m_host.portrait()) {
        showUsagePortrait();
        return;
    }
    m_state = HelpScreenState::Usage;
    logDebug("USAGE");
    auto view = std::make_shared<View>(UsageLayout::kLandscapeFrame);
    view->setBackgroundColor(Color::black());
    view->opaque = true;
    auto figure = std::make_shared<ImageView>(UsageLayout::kLandscapeFrame);
    m_host.pdfToImg(*figure, "Usage");
    view->addSubview(figure);
    fill(*view, UsageLayout::landscape());
    present(view);
}

std::shared_ptr<View> UsageScreen::portraitView()
{
    // Built without a transform, so that the tablet can turn it and the phone can scale it with
    // the same label places.
    auto view = std::make_shared<View>(UsageLayout::kPortraitFrame);
    // Black, as the landscape screen: the picture's margins must not flash red.
    view->setBackgroundColor(Color::black());
    auto figure = std::make_shared<ImageView>(Image::named("UsagePortrait"));
    figure->setFrame(UsageLayout::kPortraitFrame);
    view->addSubview(figure);
    fill(*view, UsageLayout::portrait());
    return view;
}

void UsageScreen::showUsagePortrait()
{
    m_state = HelpScreenState::Usage;
    logDebug("USAGE");
    auto view = portraitView();
    view->setTransform(UsageLayout::portraitTransform());
    present(view);
}

void UsageScreen::showUsageiPhone()
{
    m_state = HelpScreenState::Usage;
    logDebug("USAGE");
    View* wrapper = m_host.noRotateWrapper();
    // Without a wrapper the figure's own frame is the room, and the scale below comes out as 1.
    const Rect room = wrapper ? wrapper->bounds() : UsageLayout::kPortraitFrame;
    auto backdrop = std::make_shared<View>(room);
    backdrop->setBackgroundColor(Color::black());
    backdrop->opaque = true;
    auto view = portraitView();
    const Size figure = UsageLayout::kPortraitFrame.size;
    // The smaller ratio keeps the whole figure in the room. On a 390 by 844 screen the ratios are
    // 0.508 and 0.824; at 0.508 the figure is 390 by 520, and centring leaves 162 points of black
    // above and below.
    const double scale = std::min(room.size.width / figure.width, room.size.height / figure.height);
    view->setCenter(backdrop->bounds().center());
    view->setTransform(AffineTransform::makeScale(scale, scale));
    backdrop->addSubview(view);
    // The backdrop becomes m_view, so the fade and the removal take the figure inside it along.
    present(backdrop);
}

void UsageScreen::hideUsage()
{
    // Set before the fade, and even when no view is up, so that controllerTouch() stops answering
    // HideUsage at once.
    m_state = HelpScreenState::Passed;
    const std::shared_ptr<View> view = m_view;
    if (!view)
        return;
    // The fade sets the screen's alpha to 0 at once, so hit tests pass it by:
    // a clear view that keeps its touches stands over it until it has gone,
    // or a quick second tap would draw on the canvas.
    std::shared_ptr<View> catcher;
    if (View* wrapper = view->superview()) {
        catcher = View::make<PresentationPanel>(wrapper->bounds());
        catcher->setBackgroundColor(std::nullopt);
        catcher->opaque = false;
        wrapper->addSubview(catcher);
    }
    // Weak in the completion: the fade itself holds the view.
    animate(kFade, [view] { view->setAlpha(0); }, [this, weak = std::weak_ptr<View>(view), catcher](bool) {
        // Comes before the check of the weak pointer: the catcher must go even if the view has
        // been released already, or it would go on taking touches.
        if (catcher)
            catcher->removeFromSuperview();
        const auto faded = weak.lock();
        if (!faded)
            return;
        faded->removeFromSuperview();
        // present() may have put a new view here during the fade, and that one has to stay.
        if (m_view == faded)
            m_view.reset();
    });
}

} // namespace rodozidi
