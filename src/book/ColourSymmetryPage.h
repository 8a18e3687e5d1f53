// The two colour symmetry pages: beside the text the colour symmetry demo
// and a row of picture buttons, each switching the demo to another coloured
// wallpaper and its image type with a short cross-fade. The two pages
// differ in their tables and their first demo.
#pragma once

#include "book/Page.h"

#include <memory>
#include <string>
#include <vector>

namespace rodozidi {

class Button;
class ColQila2;

class ColourSymmetryPage : public Page {
public:
    // Its views go with it when it slides out: nothing runs on to stop.
    void cleanup() override {}
    // Its animations are short and end by themselves: no demo runs on to hold
    // while the book is hidden.
    void setDemoPaused(bool) override {}
    struct Choice {
        int tag;
        const char* picture;
        const char* button;
        int type;
    };

    using Page::Page;
    void buildView() override;
    void buildViewiPhone() override;

    void selectBut(Button* button);
    void selectButiPhone(Button* button);

    // The demo shown now (tablet), the clipping box shown now (phone).
    std::shared_ptr<ColQila2> img;
    std::shared_ptr<View> cont;
    // The demo inside what is shown now.
    std::shared_ptr<ColQila2> demo() const;
    std::vector<std::shared_ptr<Button>> buttons2;

    // The choices in screen order.
    virtual const std::vector<Choice>& choices() const = 0;

protected:
    virtual std::vector<int> tabletXs() const = 0;
    virtual std::vector<int> phoneXs() const = 0;
    virtual std::string tabletTextKey() const = 0;
    // The tablet's first demo is built directly rather than by the first button.
    virtual bool directFirstDemo() const = 0;

private:
    void makeButtons(View& container, const std::vector<int>& xs, int y, bool phone);
    const Choice& choice(int tag) const;
    double offset() const { return zoll11 ? 45 : 0; }
};

class Page_ColQila1 : public ColourSymmetryPage {
public:
    using ColourSymmetryPage::ColourSymmetryPage;
    std::string headLine() const override;
    std::string contentLoaction() const override { return "QilaDoc_P1"; }
    const std::vector<Choice>& choices() const override;

protected:
    std::vector<int> tabletXs() const override { return { 550, 642, 734, 826, 918 }; }
    std::vector<int> phoneXs() const override { return { 0, 64, 128, 192, 256 }; }
    std::string tabletTextKey() const override { return "Math_P1_T1"; }
    bool directFirstDemo() const override { return false; }
};

class Page_ColQila : public ColourSymmetryPage {
public:
    using ColourSymmetryPage::ColourSymmetryPage;
    std::string headLine() const override;
    std::string contentLoaction() const override { return "QilaDoc_P2"; }
    const std::vector<Choice>& choices() const override;

protected:
    std::vector<int> tabletXs() const override { return { 550, 642, 734, 826 }; }
    std::vector<int> phoneXs() const override { return { 0, 70, 140, 210 }; }
    std::string tabletTextKey() const override { return "Math_P2_T1"; }
    bool directFirstDemo() const override { return true; }
};

} // namespace rodozidi
