/*
 * Shows a symmetry finder and replaces it with a new one when a tile button is pressed. The
 * button's action picks the tablet or phone handler, which prepares a transparent finder with the
 * chosen tile, adds it to the page and hands it to crossFadeTo. img is the shared state: it names
 * the demo that stands now and changes when a fade ends.
 */
#include "book/Page_SymInQila.h"

#include "book/gl/SymInQila2.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/LocalizedStrings.h"

namespace rodozidi {

namespace {

constexpr double kCrossFade = 0.3;

} // namespace

std::string Page_SymInQila::headLine() const { return localized("Math_3_Head"); }

// On the tablet img is the finder itself and the cast succeeds; on the phone img is the clipping
// box and the finder is its first subview. Null before the page is built.
std::shared_ptr<SymInQila2> Page_SymInQila::demo() const
{
    if (auto view = std::dynamic_pointer_cast<SymInQila2>(img))
        return view;
    if (img && !img->subviews().empty())
        return std::dynamic_pointer_cast<SymInQila2>(img->subviews().front());
    return nullptr;
}

void Page_SymInQila::makeButtons(View& container, const std::array<int, 5>& xs, int y, bool phone)
{
    // Weak, because the page keeps the buttons in buttons2 and the buttons keep the action: a
    // shared pointer would form a cycle and the page would not be freed.
    std::weak_ptr<Page_SymInQila> self = std::static_pointer_cast<Page_SymInQila>(shared_from_this());
    for (int tag = 0; tag < 5; ++tag) {
        auto button = qilaButton(container, xs[size_t(tag)], y, kTiles[size_t(tag)], tag);
        Button* raw = button.get();
        button->addAction([self, raw, phone](Control&) {
            if (auto page = self.lock())
                phone ? page->selectButiPhone(raw) : page->selectBut(raw);
        }, ControlEvent::TouchUpInside);
        buttons2.push_back(button);
    }
    buttons2.front()->setSelected(true);
}

void Page_SymInQila::buildView()
{
    Page::buildView();
    const double o = offset();
    auto finder = View::make<SymInQila2>(Rect { 550 + o, 50, 450, 450 });
    img = finder;
    addSubview(finder);
    const int x = int(o);
    makeButtons(*this, { 550 + x, 642 + x, 734 + x, 826 + x, 918 + x }, 520, false);
    addText(localized("Math_3_T1"), { 540 + o, 610 });
}

void Page_SymInQila::buildViewiPhone()
{
    Page::buildViewiPhone();
    action->setBackgroundColor(Color::black());
    auto box = View::make<View>(Rect { 0, 0, 320, 320 });
    box->setClipsToBounds(true);
    action->addSubview(box);
    box->addSubview(View::make<SymInQila2>(Rect { 0, 0, 450, 450 }));
    img = box;
    butsize = 60;
    makeButtons(*action, { 0, 64, 128, 192, 256 }, spread + 325, true);
    addText(localized("Math_3_iPhone_T1"), { 0, 2.0 * spread + 380 }, 12, *action);
}

// img is replaced when the fade ends, not at its start. With A shown, quick presses for B and C
// both fade out A; the first completion removes A and sets B, the second removes B and sets C.
void Page_SymInQila::crossFadeTo(const std::shared_ptr<View>& next)
{
    auto old = img;
    std::weak_ptr<Page_SymInQila> self = std::static_pointer_cast<Page_SymInQila>(shared_from_this());
    animate(kCrossFade, [old, next] {
        if (old)
            old->setAlpha(0);
        next->setAlpha(1);
    }, [self, next](bool) {
        auto page = self.lock();
        if (!page)
            return;
        // Whatever stands now goes, so two quick presses leave the later demo alone.
        if (page->img)
            page->img->removeFromSuperview();
        page->img = next;
    });
}

void Page_SymInQila::selectBut(Button* b)
{
    for (const auto& button : buttons2)
        button->setSelected(false);
    b->setSelected(true);
    auto finder = View::make<SymInQila2>(Rect { 550 + offset(), 50, 450, 450 });
    finder->setAlpha(0);
    // The remainder keeps the index inside the five tiles.
    finder->setIm(kTiles[size_t(b->tag) % kTiles.size()]);
    finder->render();
    addSubview(finder);
    crossFadeTo(finder);
}

void Page_SymInQila::selectButiPhone(Button* b)
{
    for (const auto& button : buttons2)
        button->setSelected(false);
    b->setSelected(true);
    auto box = View::make<View>(Rect { 0, 0, 320, 320 });
    box->setClipsToBounds(true);
    // The box gets the alpha, not the finder, since crossFadeTo fades the view that becomes img.
    box->setAlpha(0);
    auto finder = View::make<SymInQila2>(Rect { 0, 0, 450, 450 });
    finder->setIm(kTiles[size_t(b->tag) % kTiles.size()]);
    finder->render();
    box->addSubview(finder);
    action->addSubview(box);
    crossFadeTo(box);
}

} // namespace rodozidi
