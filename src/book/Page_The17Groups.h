// The page of the 17 plane groups: a button per group, an erase button, the
// chosen group's name and orbifold symbol, a short note, and the small
// paint canvas on which every stroke is repeated by the chosen group.
#pragma once

#include "book/Page.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace rodozidi {

class Button;
class Label;
class MiniPaint;

class Page_The17Groups : public Page {
public:
    // Its views go with it when it slides out: nothing runs on to stop.
    void cleanup() override {}
    // Its animations are short and end by themselves: no demo runs on to hold
    // while the book is hidden.
    void setDemoPaused(bool) override {}
    struct GroupEntry {
        std::string_view image;
        std::string_view name;
        std::string_view orbifold;
        int canvasGroup;
    };
    // In the order of the main screen's group switches; the last entry is
    // the erase button.
    static const std::array<GroupEntry, 17>& groups();
    static constexpr int kEraseTag = 17;

    using Page::Page;
    std::string headLine() const override;
    std::string contentLoaction() const override { return "QilaDoc_4"; }
    void buildView() override;
    void buildViewiPhone() override;

    void setInfoText(int tag);
    void selectBut(Button& sender);

    std::shared_ptr<Label> nameLabel, orbifoldLabel;
    std::shared_ptr<MiniPaint> canvas;
    std::vector<std::shared_ptr<Button>> buttons;

private:
    void addButton(View& container, double x, double y, int tag);
    void wireButtons();
    std::shared_ptr<MiniPaint> addCanvas(View& container, const Rect& outer, Size canvasSize);
    std::shared_ptr<Label> makeLabel(const Rect& frame, double fontSize) const;
};

} // namespace rodozidi
