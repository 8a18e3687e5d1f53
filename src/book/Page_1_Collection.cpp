/*
 * Shows one wallpaper sample at a time and cross-fades to another when its button is tapped. Both
 * layouts build the first sample and its buttons, and both tap handlers end in showSample,
 * differing only in frame and container. A button's tag is the index into kWallpaperSamples, and
 * img is the sample on show, replaced only when a fade has ended.
 */
#include "book/Page_1_Collection.h"

#include "book/ShiftView.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/LocalizedStrings.h"
#include "platform/TextView.h"

namespace rodozidi {

std::string Page_1_Collection::headLine() const { return localized("Math_1_Head"); }

std::shared_ptr<ShiftView> Page_1_Collection::makeSample(int tag, const Rect& frame) const
{
    // at() throws for a tag outside the table; a negative tag becomes a huge index and throws too.
    const WallpaperSample& sample = kWallpaperSamples.at(static_cast<size_t>(tag));
    auto view = View::make<ShiftView>(frame);
    view->setBas1(sample.bas1);
    view->setBas2(sample.bas2);
    view->setIm(Image::named(sample.picture));
    return view;
}

void Page_1_Collection::buildView()
{
    Page::buildView();
    const int o = zoll11 ? 45 : 0;
    buttons.clear();
    img = makeSample(0, { 600.0 + o, 50, 380, 380 });
    addSubview(img);
    for (int tag = 0; tag < 8; ++tag) {
        // Two rows of four: tag 5 lands in column 1 of the lower row, at x 700 without the offset.
        auto button = qilaButton(*this, 600 + o + 100 * (tag % 4), tag < 4 ? 450 : 550, kWallpaperSamples[tag].picture, tag);
        button->addTarget(this, &Page_1_Collection::selectBut, ControlEvent::TouchUpInside);
        buttons.push_back(button);
    }
    buttons.front()->setSelected(true);
    addText(localized("Math_1_T1"), { 590.0 + o, 640 });
}

void Page_1_Collection::buildViewiPhone()
{
    Page::buildViewiPhone();
    action->setBackgroundColor(Color::black());
    buttons.clear();
    img = makeSample(0, { 0, 0, 320, 320 });
    action->addSubview(img);
    butsize = 47;
    // The phone shows six of the eight samples.
    const int tags[] = { 0, 1, 2, 4, 5, 6 };
    for (int k = 0; k < 6; ++k) {
        // The tag is the sample's index, not the button's place: the fourth button (k = 3) carries
        // tag 4.
        auto button = qilaButton(*action, 54 * k, spread + 325, kWallpaperSamples[tags[k]].picture, tags[k]);
        button->addTarget(this, &Page_1_Collection::selectButiPhone, ControlEvent::TouchUpInside);
        buttons.push_back(button);
    }
    buttons.front()->setSelected(true);
    addText(localized("Math_1_iPhone_T1"), { 0, 2.0 * spread + 370 }, 14, *action);
}

void Page_1_Collection::showSample(Button* sender, const Rect& frame, View& container)
{
    if (!sender)
        return;
    for (const auto& button : buttons)
        button->setSelected(false);
    sender->setSelected(true);
    auto next = makeSample(sender->tag, frame);
    next->setAlpha(0);
    container.addSubview(next);
    // The end of the fade holds the page weakly, so a running animation does not keep a discarded
    // page alive. shared_from_this needs the page to be owned by a shared_ptr.
    std::weak_ptr<Page_1_Collection> self = std::static_pointer_cast<Page_1_Collection>(shared_from_this());
    animate(
        0.3,
        [this, next] {
            if (img)
                img->setAlpha(0);
            next->setAlpha(1);
        },
        [self, next](bool) {
            // The view shown when this fade ends goes; after several quick
            // taps only the last chosen sample stays.
            auto page = self.lock();
            if (!page)
                return;
            // With S on show and quick taps on A and then B, the end of A's fade removes S and the
            // end of B's removes A, leaving B.
            if (page->img && page->img != next)
                page->img->removeFromSuperview();
            page->img = next;
        });
}

void Page_1_Collection::selectBut(Button* sender)
{
    const int o = zoll11 ? 45 : 0;
    showSample(sender, { 600.0 + o, 50, 380, 380 }, *this);
}

void Page_1_Collection::selectButiPhone(Button* sender) { showSample(sender, { 0, 0, 320, 320 }, *action); }

} // namespace rodozidi
