/*
 * Places the draggable wallpaper demo on the two contents pages, after the base class has built
 * the page.
 */
#include "book/ContentsPage.h"

#include "book/ShiftIntro.h"
#include "platform/LocalizedStrings.h"
#include "platform/TextView.h"

namespace rodozidi {

void ContentsPage::buildView()
{
    headlinesize = 45;
    Page::buildView();
    const double o = zoll11 ? 45 : 0;
    demo = makeDemo({ 550 + o, 0, 544, 768 });
    demo->setClipsToBounds(true);
    addSubview(demo);
    // Added last, the demo would lie over what the base class placed; at the back it lies beneath.
    sendSubviewToBack(demo);
}

void ContentsPage::buildViewiPhone()
{
    headlinesize = 45;
    Page::buildViewiPhone();
    action->setBackgroundColor(Color::black());
    demo = makeDemo({ -140, -150, 544, 768 });
    // Scaling by 0.8 brings the 544 by 768 demo to about 435 by 614.
    demo->setTransform(AffineTransform::makeScale(0.8, 0.8));
    demo->setClipsToBounds(true);
    action->addSubview(demo);
    auto caption = addText(localized(captionKey()), { 0, 400.0 + 2 * spread }, 18, *action);
    caption->setBackgroundColor(Color::grey(0, 0.7f));
}

void ContentsPage::setDemoPaused(bool paused)
{
    // No demo exists until one of the build methods has run.
    if (demo)
        demo->setPaused(paused);
}

} // namespace rodozidi
