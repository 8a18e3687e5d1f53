/*
 * Lets the reader paint on a small canvas under one of 17 symmetry groups and shows the group's
 * name and orbifold symbol. Both builds create the buttons, wire them, then make the canvas and
 * the two labels, starting with the first group. A press reaches selectBut, which either empties
 * the canvas or uses the tag to look up the table entry for canvas and labels.
 */
#include "book/Page_The17Groups.h"

#include "book/MiniPaint.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/LocalizedStrings.h"

#include <algorithm>
#include <cmath>

namespace rodozidi {

// The position in the table is the button's tag, but canvasGroup is the canvas's own number and
// differs from it for some entries: tag 5, Cmm, gives 8, tag 7, Pmg, gives 5, and tag 8, Pgg,
// gives 7.
const std::array<Page_The17Groups::GroupEntry, 17>& Page_The17Groups::groups()
{
    static const std::array<GroupEntry, 17> table { {
        { "qp1.png", "P1", "o", 0 },
        { "qp2.png", "P2", "2222", 1 },
        { "qpm.png", "Pm", "\u2731\u2731", 2 },
        { "qpg.png", "Pg", "xx", 3 },
        { "qcm.png", "Cm", "\u2731x", 4 },
        { "qcmm.png", "Cmm", "2\u2731" "22", 8 },
        { "qpmm.png", "Pmm", "\u2731" "2222", 6 },
        { "qpmg.png", "Pmg", "22\u2731", 5 },
        { "qpgg.png", "Pgg", "22x", 7 },
        { "qp4.png", "P4", "442", 9 },
        { "qp4m.png", "P4m", "\u2731" "442", 10 },
        { "qp4g.png", "P4g", "4\u2731" "2", 11 },
        { "qp3.png", "P3", "333", 12 },
        { "qp3m1.png", "P3m1", "\u2731" "333", 13 },
        { "qp31m.png", "P31m", "3\u2731" "3", 14 },
        { "qp6.png", "P6", "632", 15 },
        { "qp6m.png", "P6m", "\u2731" "632", 16 },
    } };
    return table;
}

std::string Page_The17Groups::headLine() const { return localized("Math_4_Head"); }

void Page_The17Groups::addButton(View& container, double x, double y, int tag)
{
    const bool erase = tag == kEraseTag;
    // borderwidth is page state, so the 0 for the trash picture is set back to 2 below for the
    // buttons that follow.
    if (erase)
        borderwidth = 0;
    const std::string image = erase ? "Trash.png" : std::string(groups()[static_cast<std::size_t>(tag)].image);
    buttons.push_back(qilaButton(container, int(x), int(y), image, tag));
    borderwidth = 2;
}

// Runs after the last addButton, since it gives the action to the buttons in the list at that
// moment. Marking the first fits the group 0 that addCanvas and setInfoText start with.
void Page_The17Groups::wireButtons()
{
    buttons.front()->setSelected(true);
    // The page owns the buttons and they own the actions, so a weak pointer avoids a cycle; a
    // press after the page is gone does nothing.
    std::weak_ptr<Page_The17Groups> self = std::static_pointer_cast<Page_The17Groups>(shared_from_this());
    for (const auto& button : buttons)
        button->addAction([self](Control& sender) {
            if (auto page = self.lock())
                page->selectBut(static_cast<Button&>(sender));
        }, ControlEvent::TouchUpInside);
}

std::shared_ptr<MiniPaint> Page_The17Groups::addCanvas(View& container, const Rect& outer, Size canvasSize)
{
    auto frame = View::make<View>(outer);
    frame->setBackgroundColor(Color { 0.5f, 0.5f, 0.5f, 1 });
    // Leaves a grey rim of 2 points. The canvas can be larger than the clip: on the phone 320 by
    // 320 lies in 316 by 251, and the rest is cut off.
    auto clip = View::make<View>(Rect { 2, 2, outer.width() - 4, outer.height() - 4 });
    clip->setClipsToBounds(true);
    auto paint = View::make<MiniPaint>(Rect { { 0, 0 }, canvasSize });
    paint->explicitInit();
    paint->calculateGridData();
    paint->relayout();
    paint->setGroup(0);
    paint->multipleTouchEnabled = true;
    clip->addSubview(paint);
    frame->addSubview(clip);
    container.addSubview(frame);
    return paint;
}

std::shared_ptr<Label> Page_The17Groups::makeLabel(const Rect& frame, double fontSize) const
{
    auto label = View::make<Label>(frame);
    label->setTextColor(Color::grey(0.6f));
    label->setBackgroundColor(Color::black());
    label->setFont(Font::systemFont(fontSize));
    return label;
}

void Page_The17Groups::buildView()
{
    const double o = zoll11 ? 45 : 0;
    Page::buildView();
    butsize = 40;
    buttons.clear();
    for (int i = 0; i < 9; ++i)
        addButton(*this, 550 + 50 * i + o, 552, i);
    // The second row of nine: j from 0 to 7 gives the tags 9 to 16, and the last place is the
    // erase button.
    for (int j = 0; j < 9; ++j)
        addButton(*this, 550 + 50 * j + o, 602, j == 8 ? kEraseTag : j + 9);
    wireButtons();
    canvas = addCanvas(*this, { 550 + o, 50, 450, 450 }, { 450, 450 });
    nameLabel = makeLabel({ 550 + o, 505, 450, 30 }, 26);
    // The symbol 190 points on, or further where the longest name in this
    // language needs it (German ones run up to it in our font).
    double longest = 0;
    for (const GroupEntry& g : groups())
        longest = std::max(longest, nameLabel->font().widthOfText(localized("Math_4_T2") + std::string(g.name)));
    // A longest name of 180.3 points gives 181 + 16 = 197; with 170 the 190 holds.
    orbifoldLabel = makeLabel({ 550 + o + std::max(190.0, std::ceil(longest) + 16), 505, 450, 30 }, 26);
    setInfoText(0);
    addSubview(nameLabel);
    // Added after nameLabel to lie above it: nameLabel is 450 wide with a black ground and reaches
    // under the symbol.
    addSubview(orbifoldLabel);
    addText(localized("Math_4_T1"), { 540 + o, 652 });
}

void Page_The17Groups::buildViewiPhone()
{
    Page::buildViewiPhone();
    action->setBackgroundColor(Color::black());
    butsize = 40;
    buttons.clear();
    const double s = spread;
    for (int t = 0; t < 7; ++t)
        addButton(*action, 44 * t, s + 260, t);
    for (int t = 7; t < 14; ++t)
        addButton(*action, 44 * (t - 7), s + 304, t);
    for (int t = 14; t < 17; ++t)
        addButton(*action, 44 * (t - 14), s + 348, t);
    addButton(*action, 132, s + 348, kEraseTag);
    wireButtons();
    canvas = addCanvas(*action, { 0, 0, 320, 255 }, { 320, 320 });
    // One line of the 12-point text each, 15 points apart: taller, the
    // second label's black ground would cover the foot of the first.
    nameLabel = makeLabel({ 180, s + 350, 450, 15 }, 12);
    orbifoldLabel = makeLabel({ 180, s + 365, 450, 15 }, 12);
    setInfoText(0);
    action->addSubview(nameLabel);
    action->addSubview(orbifoldLabel);
    addText(localized("Math_4_iPhone_T1"), { 0, 390 + 2 * s }, 14, *action);
}

void Page_The17Groups::setInfoText(int tag)
{
    if (tag < 0 || tag >= static_cast<int>(groups().size()))
        return;
    const GroupEntry& g = groups()[static_cast<std::size_t>(tag)];
    if (nameLabel)
        nameLabel->setText(localized("Math_4_T2") + std::string(g.name));
    if (orbifoldLabel)
        orbifoldLabel->setText(localized("Math_4_T3") + std::string(g.orbifold));
}

void Page_The17Groups::selectBut(Button& sender)
{
    const int t = sender.tag;
    // Returns before the selection is touched, so the chosen group stays marked and in use.
    if (t == kEraseTag) {
        if (canvas) {
            canvas->erase();
            canvas->emptyBuffer();
        }
        return;
    }
    if (t < 0 || t >= static_cast<int>(groups().size()))
        return;
    for (const auto& button : buttons)
        button->setSelected(false);
    sender.setSelected(true);
    if (canvas)
        canvas->setGroup(groups()[static_cast<std::size_t>(t)].canvasGroup);
    setInfoText(t);
}

} // namespace rodozidi
