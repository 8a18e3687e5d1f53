#include "app/MainHelp.h"

#include "app/MainCommands.h"
#include "app/MainExport.h"
#include "app/MainToolColumn.h"
#include "app/OrientationLayout.h"
#include "app/RodozidiViewController.h"
#include "app/SideBoxes.h"
#include "app/WidgetMakers.h"
#include "export/OutsideLinks.h"
#include "help/HintSchedule.h"
#include "paint/replay/PaintDocumentStore.h"
#include "pen/pages/WidgetFactory.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "help/SamplerPlateTable.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Touch.h"
#include "platform/core/Log.h"

namespace rodozidi {

MainHelp::MainHelp(RodozidiViewController& controller)
    : m_c(controller)
    , m_carousel(std::make_unique<TipCarousel>(
          *this, TipDevice { controller.iPad, controller.iPhone, controller.iPhone5, controller.iPhoneX }))
    , m_usage(std::make_unique<UsageScreen>(*this))
    , m_explain(std::make_unique<ExplanationPopups>(*this, ExplainDevice { controller.iPhone, controller.zoll11 }))
    , m_art(std::make_unique<ArtScreen>(*this, *m_usage))
{
    // The sampler's Home button sends this up the responder chain.
    controller.setActionHandler("hideArt", [this](Control*) { m_art->hideArt(); });
}

MainHelp::~MainHelp() = default;

HintBubbles& MainHelp::hints()
{
    if (!m_hints)
        m_hints = std::make_unique<HintBubbles>(*this, HintDevice { m_c.iPad, m_c.zrq, m_c.zorbit });
    return *m_hints;
}

void MainHelp::checkForHints()
{
    HintSchedule::State state;
    state.iPad = m_c.iPad;
    state.strokes = numbStrokes();
    state.proActive = m_c.proActive;
    state.zrq = m_c.zrq;
    state.zorbit = m_c.zorbit;
    HintSchedule::checkForHints(state, hints());
}

void MainHelp::showTip(View* sender) { m_carousel->showTip(sender, m_c.commands && m_c.commands->inStroke()); }

View* MainHelp::rootView() { return m_c.view().get(); }

View* MainHelp::noRotateWrapper() { return m_c.noRotateWrapper.lock().get(); }

void MainHelp::setTipButtonSelected(bool selected)
{
    for (const auto* outlet : { &m_c.tipButton, &m_c.tipBut })
        if (auto button = outlet->lock())
            button->setSelected(selected);
}

bool MainHelp::blockTipMove() const { return m_c.blockTipMove; }

void MainHelp::setBlockTipMove(bool block) { m_c.blockTipMove = block; }

bool MainHelp::portrait() const { return m_c.portrait; }

bool MainHelp::proActive() const { return m_c.proActive; }

bool MainHelp::proButtonSelected() const
{
    const auto pro = m_c.proButton.lock();
    return pro && pro->isSelected();
}

void MainHelp::showProMenu()
{
    if (m_c.toolColumn)
        m_c.toolColumn->showProMenu(true);
}

void MainHelp::hideiPhoneUIs()
{
    if (m_c.sideBoxes)
        m_c.sideBoxes->hideiPhoneUIs();
}

View* MainHelp::myControls() { return m_c.controlsPanel.lock().get(); }

void MainHelp::hideHint()
{
    if (m_hints)
        m_hints->hideHint();
}

int MainHelp::numbStrokes() const { return m_c.store ? m_c.store->strokeCount() : 0; }

void MainHelp::showPro()
{
    if (m_c.toolColumn)
        m_c.toolColumn->showPro(m_c.proButton.lock().get());
}

void MainHelp::glow()
{
    if (m_c.commands)
        m_c.commands->glow(m_c.glowButton.lock().get());
}

void MainHelp::gotoVers2Tips() { m_carousel->gotoVers2Tips(); }

void MainHelp::gotoWebZorbit()
{
    if (m_c.exportParts)
        m_c.exportParts->links().gotoWebZorbit();
}

std::shared_ptr<Button> MainHelp::createButton(const std::string& title, const Rect& at, View& parent)
{
    return WidgetFactory::createButton(title, at, &parent);
}

void MainHelp::gotoWeb()
{
    if (m_c.exportParts)
        m_c.exportParts->links().gotoWeb();
}

void MainHelp::gotoWebQWE()
{
    if (m_c.exportParts)
        m_c.exportParts->links().gotoWebQWE();
}

void MainHelp::gotoWebInsta()
{
    if (m_c.exportParts)
        m_c.exportParts->links().gotoWebInsta();
}

void MainHelp::gotoWebAppStore()
{
    if (m_c.exportParts)
        m_c.exportParts->links().gotoWebAppStore();
}

void MainHelp::gotoZRQ()
{
    if (m_c.exportParts)
        m_c.exportParts->links().gotoZRQ();
}

void MainHelp::showSampler()
{
    View* parent = rootView();
    if (!parent)
        return;
    if (m_samplerScreen)
        m_samplerScreen->removeFromSuperview();
    // Black over the whole screen, so nothing of the drawing's controls shows or takes a tap.
    auto screen = View::make(parent->bounds());
    screen->setBackgroundColor(Color::black());
    auto art = View::make(Rect { 0, 0, 1024, 768 });
    art->setBackgroundColor(Color::black());
    // The grid of plates beneath the sampler, as the art screen shows it.
    for (int s = 0; s < 20; ++s) {
        if (samplerSlotEmpty(s))
            continue;
        const Rect slot = samplerSlotRect(s);
        const Rect frame { slot.origin.x - 3, slot.origin.y - 3, 152, 152 };
        auto plate = std::make_shared<ImageView>(frame);
        plate->setImage(Image::named(SamplerPlateTable[size_t(s)]));
        auto mask = std::make_shared<ImageView>(frame);
        mask->opaque = false;
        mask->setImage(Image::named("MaskAlpha.png"));
        art->addSubview(plate);
        art->addSubview(mask);
    }
    m_sampler = std::make_shared<SamplerButtons>(Rect { 0, 0, 1024, 768 }, *this);
    art->addSubview(m_sampler);
    // A portrait screen (the phone) shows the sheet on its side, as large as fits.
    const Size room = parent->bounds().size;
    const bool turn = room.height > room.width;
    const double scale = turn ? std::min(room.width / 768, room.height / 1024) : std::min(room.width / 1024, room.height / 768);
    AffineTransform t = AffineTransform::makeScale(scale, scale);
    if (turn)
        t = t.rotatedBy(3.14159265358979323846 / 2);
    art->setCenter(screen->bounds().center());
    art->setTransform(t);
    screen->addSubview(art);
    parent->addSubview(screen);
    parent->bringSubviewToFront(screen);
    m_samplerScreen = screen;
    screen->setAlpha(0);
    animate(1.0, [&] { screen->setAlpha(1); });
}

void MainHelp::hideArt()
{
    m_sampler.reset();
    if (auto screen = m_samplerScreen) {
        animate(1.0, [&] { screen->setAlpha(0); }, [screen](bool) { screen->removeFromSuperview(); });
        m_samplerScreen.reset();
        return;
    }
    if (m_art && m_art->artView())
        m_art->hideArt();
}


void MainHelp::showUsage()
{
    if (m_c.commands && m_c.commands->inStroke())
        return;
    m_usage->showUsage();
}

bool MainHelp::helpScreenShown() const
{
    const HelpScreenState state = m_usage ? m_usage->state() : HelpScreenState::Start;
    return state == HelpScreenState::Usage || state == HelpScreenState::Art;
}

void MainHelp::controllerTouched(const TouchSet& touches)
{
    // Ends any typing, which dismisses a keyboard.
    if (Responder* typing = Responder::firstResponder())
        typing->resignFirstResponder();
    logDebug("TAP\n");
    switch (controllerTouch(false, m_usage->state())) {
    case ControllerTouch::HideUsage:
        m_usage->hideUsage();
        break;
    case ControllerTouch::HideArt: {
        Point at {};
        if (View* art = m_art->artView())
            for (const auto& touch : touches)
                if (touch && touch->view() && touch->view()->isDescendantOf(art)) {
                    at = touch->locationInView(art);
                    break;
                }
        if (!m_art->testVantryHit(at))
            m_art->hideArt();
        break;
    }
    case ControllerTouch::HideHint:
    case ControllerTouch::Nothing:
        break;
    }
}

void MainHelp::addText(const std::string& text, const Rect& at, const std::string& font, int size, double gray,
                       View& in)
{
    WidgetMakers::addText(text, at, font, size, gray, &in);
}

std::string MainHelp::headFont() const { return "Helvetica"; }

void MainHelp::showPortraitBlocker()
{
    if (m_c.orientationLayout)
        m_c.orientationLayout->showPortraitBlocker();
}

std::string MainHelp::plateImage(int slot)
{
    return slot >= 0 && static_cast<std::size_t>(slot) < SamplerPlateTable.size() ? SamplerPlateTable[size_t(slot)] : " ";
}

// The art screen's sheet is the pattern book's sampler; its Home closes the
// art screen through hideArt.
std::shared_ptr<View> MainHelp::makeSamplerSheet(const Rect& frame)
{
    m_sampler = std::make_shared<SamplerButtons>(frame, *this);
    return m_sampler;
}

void MainHelp::pdfToImg(ImageView& view, const std::string& name) { WidgetMakers::pdfToImg(view, name); }

} // namespace rodozidi
