/*
 * Builds the demo and its row of picture buttons and cross-fades to another demo when a button is
 * pressed. Each button carries the tag of a row in the page's choices table; a press looks that
 * row up, builds a new ColQila2 from its picture and type, and fades it in over the old one.
 * Tablets keep the demo itself in img, phones keep a clipping box around it in cont. Both are
 * replaced only when the fade completes, so until then they still name the previous view, or
 * nothing at first.
 */
#include "book/ColourSymmetryPage.h"

#include "book/gl/ColQila2.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/LocalizedStrings.h"
#include "platform/core/Log.h"

namespace rodozidi {

namespace {

constexpr double kCrossFade = 0.3;

} // namespace

std::string Page_ColQila1::headLine() const { return localized("Math_P1_Head"); }
std::string Page_ColQila::headLine() const { return localized("Math_P2_Head"); }

const std::vector<ColourSymmetryPage::Choice>& Page_ColQila1::choices() const
{
    // Tags are identities, not positions: the second button has tag 5 and leads to type 5. The
    // first row is the one selected at the start.
    static const std::vector<Choice> list = {
        { 7, "ColorQilaKachel1.jpg", "ColSyBut1.png", 7 }, { 5, "ColorQilaKachel8.jpg", "ColSyBut9.png", 5 },
        { 6, "ColorQilaKachel6.jpg", "ColSyBut8.png", 6 }, { 8, "ColorQilaKachel7.jpg", "ColSyBut7.png", 8 },
        { 9, "ColorQilaKachel9.jpg", "ColSyBut6.png", 9 },
    };
    return list;
}

const std::vector<ColourSymmetryPage::Choice>& Page_ColQila::choices() const
{
    // Here tag and type differ: tags 1 and 2 use type 0, tags 3 and 4 use type 1.
    static const std::vector<Choice> list = {
        { 1, "ColorQilaKachel4.jpg", "ColSyBut5.png", 0 }, { 2, "ColorQilaKachel3.jpg", "ColSyBut4.png", 0 },
        { 3, "ColorQilaKachel2.jpg", "ColSyBut3.png", 1 }, { 4, "ColorQilaKachel5.jpg", "ColSyBut2.png", 1 },
    };
    return list;
}

const ColourSymmetryPage::Choice& ColourSymmetryPage::choice(int tag) const
{
    for (const Choice& c : choices())
        if (c.tag == tag)
            return c;
    // An unknown tag falls back to the first row, so the table must not be empty.
    return choices().front();
}

std::shared_ptr<ColQila2> ColourSymmetryPage::demo() const
{
    if (iPad)
        return img;
    // The box's first subview is the demo that selectButiPhone put there. Before the first fade
    // has completed there is no box, and the result is null.
    if (cont && !cont->subviews().empty())
        return std::dynamic_pointer_cast<ColQila2>(cont->subviews().front());
    return nullptr;
}

void ColourSymmetryPage::makeButtons(View& container, const std::vector<int>& xs, int y, bool phone)
{
    // shared_from_this needs a page that a shared pointer already owns, so the buttons cannot be
    // made in a constructor.
    std::weak_ptr<ColourSymmetryPage> self = std::static_pointer_cast<ColourSymmetryPage>(shared_from_this());
    const auto& list = choices();
    // The shorter of the two lists decides how many buttons appear; at least one is needed for the
    // selection below.
    for (size_t k = 0; k < list.size() && k < xs.size(); ++k) {
        auto button = qilaButton(container, xs[k], y, list[k].button, list[k].tag);
        Button* raw = button.get();
        // The page holds the buttons and each button holds its action, so a strong pointer to the
        // page or the button here would keep them alive in a circle.
        button->addAction([self, raw, phone](Control&) {
            if (auto page = self.lock())
                phone ? page->selectButiPhone(raw) : page->selectBut(raw);
        }, ControlEvent::TouchUpInside);
        buttons2.push_back(button);
    }
    buttons2.front()->setSelected(true);
}

void ColourSymmetryPage::buildView()
{
    Page::buildView();
    const double o = offset();
    if (directFirstDemo()) {
        img = View::make<ColQila2>(Rect { 550 + o, 50, 450, 450 });
        // The same picture and type as the first row of Page_ColQila's table, so the demo agrees
        // with the button makeButtons selects. A change to that row has to be made here too.
        img->setIm("ColorQilaKachel4.jpg", 0);
        img->render();
        addSubview(img);
    }
    std::vector<int> xs = tabletXs();
    // Moves the row by the same offset as the demo: with zoll11 set, 550 becomes 595.
    for (int& x : xs)
        x += int(o);
    makeButtons(*this, xs, 520, false);
    if (!directFirstDemo())
        selectBut(buttons2.front().get());
    addText(localized(tabletTextKey()), { 540 + o, 610 });
}

void ColourSymmetryPage::buildViewiPhone()
{
    Page::buildViewiPhone();
    if (directFirstDemo())
        logDebug("BF IPHONE");
    action->setBackgroundColor(Color::black());
    butsize = 60;
    makeButtons(*action, phoneXs(), spread + 325, true);
    // Phones fade in the first choice on both pages; directFirstDemo adds only a log line here.
    selectButiPhone(buttons2.front().get());
    addText(localized("Math_3_iPhone_T1"), { 0, 2.0 * spread + 380 }, 12, *action);
}

void ColourSymmetryPage::selectBut(Button* b)
{
    for (const auto& button : buttons2)
        button->setSelected(false);
    b->setSelected(true);
    const Choice& c = choice(b->tag);
    auto next = View::make<ColQila2>(Rect { 550 + offset(), 50, 450, 450 });
    // Rendered and added while fully transparent, so the fade starts with a finished picture above
    // the old demo.
    next->setAlpha(0);
    next->setIm(c.picture, c.type);
    next->render();
    addSubview(next);
    // The old demo may be null, on the first selection. The copy keeps it alive for the fade even
    // if img changes meanwhile.
    auto old = img;
    std::weak_ptr<ColourSymmetryPage> self = std::static_pointer_cast<ColourSymmetryPage>(shared_from_this());
    animate(kCrossFade, [old, next] {
        if (old)
            old->setAlpha(0);
        next->setAlpha(1);
    }, [self, held = std::weak_ptr<ColQila2>(next)](bool) {
        // Weak: the new demo's own animation keeps this completion.
        auto page = self.lock();
        auto next = held.lock();
        if (!page || !next)
            return;
        // Whatever stands now goes, so two quick presses leave the later demo alone.
        if (page->img)
            page->img->removeFromSuperview();
        page->img = next;
    });
}

void ColourSymmetryPage::selectButiPhone(Button* b)
{
    for (const auto& button : buttons2)
        button->setSelected(false);
    b->setSelected(true);
    const Choice& c = choice(b->tag);
    // The demo keeps its 450 point size, and the 320 point box cuts it to its upper left part. The
    // fade and the later removal act on the box, which takes the demo with it.
    auto box = View::make<View>(Rect { 0, 0, 320, 320 });
    box->setClipsToBounds(true);
    box->setAlpha(0);
    auto next = View::make<ColQila2>(Rect { 0, 0, 450, 450 });
    next->setIm(c.picture, c.type);
    next->render();
    box->addSubview(next);
    action->addSubview(box);
    auto old = cont;
    std::weak_ptr<ColourSymmetryPage> self = std::static_pointer_cast<ColourSymmetryPage>(shared_from_this());
    animate(kCrossFade, [old, box] {
        if (old)
            old->setAlpha(0);
        box->setAlpha(1);
    }, [self, held = std::weak_ptr<View>(box)](bool) {
        // Weak: the box's own animation keeps this completion.
        auto page = self.lock();
        auto box = held.lock();
        if (!page || !box)
            return;
        // The box standing now is looked up afresh, not taken from the start of the fade, because
        // another selection may have completed in between.
        if (page->cont)
            page->cont->removeFromSuperview();
        page->cont = box;
    });
}

} // namespace rodozidi
