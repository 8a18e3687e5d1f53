/*
 * Shows the squeeze and shear demo with a row of six buttons that drive it. A tap marks its button
 * and passes the tag to the one demo, which stays in place.
 */
#include "book/Page_GS.h"

#include "book/SqueezeShear.h"
#include "platform/Button.h"
#include "platform/LocalizedStrings.h"

namespace rodozidi {

std::string Page_GS::headLine() const { return localized("Math_7_Head"); }

void Page_GS::buildView()
{
    Page::buildView();
    const double dx = zoll11 ? 45 : 0;
    img = SqueezeShear::initWithFrame({ 550 + dx, 50, 450, 450 });
    addSubview(img);
    butsize = 60;
    squeezeButtons.clear();
    for (int k = 0; k < 6; ++k) {
        // Tags count from 0 but picture names from 1: tag 5 shows RBut6.png, at x 900 without the
        // offset.
        auto b = qilaButton(*this, int(550 + 70 * k + dx), 560, "RBut" + std::to_string(k + 1) + ".png", k);
        b->addTarget(this, &Page_GS::selectSqueeze, ControlEvent::TouchUpInside);
        squeezeButtons.push_back(b);
    }
    squeezeButtons[0]->setSelected(true);
    addText(localized("Math_7_T1"), { 540 + dx, 630 });
}

void Page_GS::selectSqueeze(Button* sender)
{
    if (!sender)
        return;
    for (const auto& b : squeezeButtons)
        b->setSelected(false);
    sender->setSelected(true);
    if (img)
        img->selectSqueeze(sender->tag);
}

} // namespace rodozidi
