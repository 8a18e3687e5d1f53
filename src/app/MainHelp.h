// The main screen's side of the help: the tip carousel over the screen, its
// arrow among the screen's controls, the hint bubbles and their schedule,
// and the answers they need (the tip buttons, the tool column, the glow
// button, the phone's pen panel, the stroke count, the links).
#pragma once

#include "help/ArtScreen.h"
#include "help/ExplanationPopups.h"
#include "help/HintBubbles.h"
#include "help/HintHost.h"
#include "help/SamplerButtons.h"
#include "help/SamplerHost.h"
#include "help/TipCarousel.h"
#include "help/TipHost.h"
#include "help/UsageScreen.h"

#include <memory>
#include <optional>
#include <vector>

namespace rodozidi {

class RodozidiViewController;

class MainHelp final : public TipHost, public HintHost, public SamplerHost, public UsageHost, public ExplainHost,
                       public ArtHost {
public:
    explicit MainHelp(RodozidiViewController& controller);
    ~MainHelp() override;
    MainHelp(const MainHelp&) = delete;
    MainHelp& operator=(const MainHelp&) = delete;

    TipCarousel& carousel() { return *m_carousel; }
    // The tip button's action (tablet and phone).
    void showTip(View* sender);
    // What the tool column moves with itself (null while no tip is open).
    View* tipArrowHolder() const { return m_carousel->tipArrowHolder(); }
    // The hint bubbles (made on first use, when the day's switches are known).
    HintBubbles& hints();
    bool hasHint() const { return m_hints && m_hints->hasHint(); }
    // A touch on the drawing has ended: the schedule shows what is due.
    void checkForHints();

    // The explanation pop-ups and buttons of the hyperbolic, local and egg modes.
    ExplanationPopups& explanations() { return *m_explain; }
    // The usage screen and which help screen is on top.
    UsageScreen& usage() { return *m_usage; }
    // The help button's action: refused while a stroke is being drawn.
    void showUsage();
    // The art screen with the pattern book's plates; the art button's action.
    ArtScreen& art() { return *m_art; }
    void showArt();
    // The entry buttons of the art and usage screens: on a tablet the art
    // button stands in the tool column below Home (the help button is an
    // outlet of the panel); on a phone both stand below the book's button.
    void addArtEntry(View& column);
    void addPhoneEntries(View& wrapper);
    // A touch that reached the controller closes the passing overlay on top.
    void controllerTouched(const TouchSet& touches);
    // The usage or the art screen is on top (a tap on the screen closes it).
    bool helpScreenShown() const;

    // --- TipHost
    View* rootView() override;
    View* noRotateWrapper() override;
    void setTipButtonSelected(bool selected) override;
    bool blockTipMove() const override;
    void setBlockTipMove(bool block) override;
    bool portrait() const override;
    bool proActive() const override;
    bool proButtonSelected() const override;
    void showProMenu() override;
    void hideiPhoneUIs() override;
    View* myControls() override;
    void hideHint() override;
    void gotoWeb() override;
    void gotoWebQWE() override;
    void gotoWebInsta() override;
    void gotoWebAppStore() override;
    void gotoZRQ() override;
    // Tips, hints and bubbles: the control's frame as the screen shows it now.
    std::optional<Rect> controlFrame(HelpControl control) override;

    // --- HintHost (rootView, portrait, proActive and the links above serve it too)
    int numbStrokes() const override;
    void showPro() override;
    void glow() override;
    void gotoVers2Tips() override;
    void gotoWebZorbit() override;
    std::shared_ptr<Button> createButton(const std::string& title, const Rect& at, View& parent) override;

    // The pattern-book sampler of the art screen while it is open.
    SamplerButtons* sampler() const { return m_sampler.get(); }

    // --- SamplerHost
    void hideArt() override;

    // --- UsageHost (noRotateWrapper and portrait above serve it too)
    void addText(const std::string& text, const Rect& at, const std::string& font, int size, double gray,
                 View& in) override;
    void pdfToImg(ImageView& view, const std::string& name) override;

    // --- ExplainHost (rootView, noRotateWrapper, portrait and myControls above serve it too)
    std::string headFont() const override;

    // --- ArtHost (noRotateWrapper, portrait, addText and headFont above serve it too)
    void showPortraitBlocker() override;
    std::string plateImage(int slot) override;
    std::shared_ptr<View> makeSamplerSheet(const Rect& frame) override;

private:
    // The views that make up a control on this device (their frames are united).
    std::vector<View*> viewsOf(HelpControl control) const;
    // The intro's welcome texts lie above the screen's container: a help
    // screen opened while they show ends them.
    void endWelcome();

    RodozidiViewController& m_c;
    std::shared_ptr<SamplerButtons> m_sampler;
    std::unique_ptr<TipCarousel> m_carousel;
    std::unique_ptr<HintBubbles> m_hints;
    std::unique_ptr<UsageScreen> m_usage;
    std::unique_ptr<ExplanationPopups> m_explain;
    std::unique_ptr<ArtScreen> m_art;
};

} // namespace rodozidi
