/*
 * Shows a deformable wallpaper and swaps it for a new one when a prototile button is tapped. A
 * button's tag is its row in PrototileTable, which holds both the button's picture and the tile
 * that makeDemo loads. Each choice builds a fresh demo, so no deformation carries over, and img
 * points at the newest one even while the old one fades.
 */
#include "book/Page_Deform.h"

#include "book/QilaSqueeze.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/LocalizedStrings.h"

namespace rodozidi {

const std::array<Page_Deform::Prototile, 6>& Page_Deform::PrototileTable()
{
    static const std::array<Prototile, 6> table { {
        { "Sbut1.png", "Prototile1.png" },
        { "Sbut2.png", "Prototile2.png" },
        { "Sbut3.png", "Prototile3.png" },
        { "Sbut4.png", "Prototile4.png" },
        { "Sbut5.png", "Prototile5.png" },
        { "Sbut6.png", "Prototile6.png" },
    } };
    return table;
}

std::string Page_Deform::headLine() const { return localized("Math_8_Head"); }

std::shared_ptr<QilaSqueeze> Page_Deform::makeDemo(int index) const
{
    auto demo = QilaSqueeze::initWithFrame({ 550.0 + (zoll11 ? 45 : 0), 50, 450, 450 });
    demo->setIm(Image::named(PrototileTable()[size_t(index)].tile));
    return demo;
}

void Page_Deform::buildView()
{
    Page::buildView();
    const double dx = zoll11 ? 45 : 0;
    img = makeDemo(0);
    addSubview(img);
    butsize = 68;
    buttonssqueeze.clear();
    for (int k = 0; k < 6; ++k) {
        auto b = qilaButton(*this, int(550 + 76 * k + dx), 520, PrototileTable()[size_t(k)].button, k);
        b->addTarget(this, &Page_Deform::selectBut, ControlEvent::TouchUpInside);
        buttonssqueeze.push_back(b);
    }
    buttonssqueeze[0]->setSelected(true);
    addText(localized("Math_8_T1"), { 540 + dx, 610 });
}

void Page_Deform::selectBut(Button* sender)
{
    // Turned away before the selection is touched, so a bad tag leaves the page as it was.
    if (!sender || sender->tag < 0 || sender->tag >= int(PrototileTable().size()))
        return;
    for (const auto& b : buttonssqueeze)
        b->setSelected(false);
    sender->setSelected(true);
    auto next = makeDemo(sender->tag);
    next->setAlpha(0);
    // Directly above the old demo, so the new one covers it without rising over the page's other
    // views.
    if (img)
        insertSubviewAbove(next, img);
    else
        addSubview(next);
    // The new demo takes the drags at once; the old one only fades.
    auto old = img;
    img = next;
    if (old)
        old->userInteractionEnabled = false;
    // The blocks hold the two views and not the page, so they do not depend on the page's
    // lifetime. Each fade removes its own old view, so quick taps leave only the last demo.
    animate(0.3, [old, next] {
        if (old)
            old->setAlpha(0);
        next->setAlpha(1);
    }, [old](bool) {
        if (old)
            old->removeFromSuperview();
    });
}

} // namespace rodozidi
