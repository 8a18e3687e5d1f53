// The main screen's side of the help: the tip carousel over the screen, its
// arrow among the screen's controls, and the answers the carousel needs
// (the tip buttons, the tool column, the phone's pen panel, the links).
#pragma once

#include "help/TipCarousel.h"
#include "help/TipHost.h"

#include <memory>

namespace rodozidi {

class RodozidiViewController;

class MainHelp final : public TipHost {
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

private:
    RodozidiViewController& m_c;
    std::unique_ptr<TipCarousel> m_carousel;
};

} // namespace rodozidi
