/*
 * Sets the pen's starting values and builds the pen pages, joined to one set of controls. build
 * makes the bar or panel first, because the dynamic pen page is set up with it, and then the
 * menus, which point to the dynamic pen page. The preview comes last and is drawn once the
 * controls and paint view are linked.
 */
#include "pen/pages/PenPages.h"

#include "pen/MyControls.h"
#include "pen/MyControlsIPhone.h"
#include "pen/pages/DynamicPenControl.h"
#include "pen/pages/MyColorControl.h"
#include "pen/pages/PenBrushController.h"
#include "pen/pages/PenColourPanel.h"
#include "pen/pages/PenPagesMaster.h"
#include "pen/pages/PhoneColourBar.h"
#include "pen/preview/StrokePreview.h"

namespace rodozidi {

void PenPages::startup(MyControls& controls)
{
    // Initialising comes first, so the slot and slider values set below are the ones that remain.
    controls.initialize();
    controls.setSelectedCol(kWhiteSlot);
    controls.changeSize(0.5f);
    controls.changeBlur(0.1f);
    controls.changeAlpha(1.0f);
    controls.changeSat(1.0f);
    controls.changeDark(1.0f);
}

PenPages PenPages::build(const Links& links)
{
    PenPages pages;
    // Both are dereferenced further down; without either, the caller gets pages whose pointers are
    // all null.
    if (!links.controls || !links.pen)
        return pages;
    MyControls& controls = *links.controls;
    std::shared_ptr<View> controlsView;
    // The controls' dynamic type picks the layout, so exactly one of bar and panel is set.
    if (auto* phone = dynamic_cast<MyControlsIPhone*>(&controls)) {
        pages.bar = View::make<PhoneColourBar>(*phone, links.panelFrame);
        pages.bar->master = links.master;
        controlsView = pages.bar;
    } else {
        pages.panel = View::make<PenColourPanel>(controls, links.panelFrame);
        pages.panel->master = links.master;
        controlsView = pages.panel;
    }
    controls.master = links.master;

    pages.dynamicPen = View::make<DynamicPenControl>(*links.pen);
    pages.dynamicPen->setup(links.mainView, &controls, controlsView, links.master);
    pages.dynamicPen->setAlpha(0);
    // This is a plain pointer, as in the two menus; the returned struct holds the owning one, so
    // the dynamic pen page must be kept while they use it.
    if (pages.panel)
        pages.panel->dynamicPen = pages.dynamicPen.get();

    pages.colorMenu = View::make<MyColorControl>();
    pages.colorMenu->dynamicPen = pages.dynamicPen.get();
    pages.colorMenu->setColorMaster(&controls);
    pages.colorMenu->initialize();

    pages.brushMenu = View::make<PenBrushController>();
    pages.brushMenu->dynamicPen = pages.dynamicPen.get();
    pages.brushMenu->setup(links.mainView, links.master);
    pages.brushMenu->setAlpha(0);
    pages.brushMenu->update();

    pages.preview = View::make<StrokePreview>(links.previewFrame);
    pages.preview->setControls(&controls);
    pages.preview->setPv(links.master ? links.master->penPaintView() : nullptr);
    pages.preview->explicitInit();
    pages.preview->layoutSubviews();
    pages.preview->redraw();
    return pages;
}

} // namespace rodozidi
