// The tutorial book: one full-screen view that shows one page at a time and
// turns through the page table with Next, Back, the part switch, the page
// dots, (tablets) swipes and the keys (Left, PageUp; Right, PageDown, Space;
// Home and Escape close it); on phones Text and Math flip a page between its
// text and its demo. Home fades the book out; it keeps its page meanwhile,
// and the page's demo holds still until the book is shown again.
#pragma once

#include "book/BookNavigation.h"
#include "platform/View.h"

#include <memory>
#include <string>

namespace rodozidi {

class Button;
class ExplanationSwiper;
class Image;
class Page;
class PageDots;

class ExplanationView : public View, public BookNavigation {
public:
    explicit ExplanationView(const Rect& frame);
    ~ExplanationView() override;

    // The tablet and the phone book.
    static std::shared_ptr<ExplanationView> initWithFrame(const Rect& frame);
    static std::shared_ptr<ExplanationView> initWithFrameiPhone(const Rect& frame);

    static std::shared_ptr<Button> imageButtonFrom(const std::string& name);
    std::string page(int index) const;
    void updateProIcon();
    void resetButtons();
    void proView();
    void gotoViewFrom(int from, int to);
    void nextView();
    void prevView();
    void showText();
    void hideText();
    void enableButtons();
    void pageForward();
    void pagePro();
    void pageBack();
    void pageSet();
    void removeMe();

    bool blockTipMove() const override { return m_blockTipMove; }
    void setTipShift(double) override {} // the book does not follow the finger
    void tipBack() override { pageBack(); }
    void tipForward() override { pageForward(); }
    void tipStay() override {} // nothing was turned, nothing to undo

    void setIPad(bool v) { iPad = v; }
    void setIPhone(bool v) { iPhone = v; }
    void setIPhone5(bool v) { iPhone5 = v; }
    void setIPhoneX(bool v) { iPhoneX = v; }
    void setBackview(std::shared_ptr<View> view) { backview = std::move(view); }

    void didMoveToSuperview() override;
    bool performKeyCommand(const KeyPress& key) override;

    bool zoll11 { false };
    bool iPad { true };
    bool iPhone { false };
    bool iPhone5 { false };
    bool iPhoneX { false };
    std::shared_ptr<Page> curview, nextview, prevview;
    std::shared_ptr<View> backview;
    std::shared_ptr<Button> buttonNext, buttonBack, buttonPro, buttonHome;
    std::weak_ptr<Button> descriptionButton, actionButton;
    int current { 0 };
    bool turning { false };
    Rect pageFrame;
    std::shared_ptr<PageDots> pageControl;
    std::shared_ptr<ExplanationSwiper> swiper;
    std::shared_ptr<View> bottomBar;

private:
    void buildTablet();
    void buildPhone();
    std::shared_ptr<Page> buildPage(int index);
    // Slides `incoming` in from offset d while curview leaves to −d.
    void slide(const std::shared_ptr<Page>& incoming, double d, bool forward);
    void afterAction();

    bool m_blockTipMove { false };
};

} // namespace rodozidi
