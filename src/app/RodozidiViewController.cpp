/*
 * Holds the parts of the main screen together and implements the little logic the controller keeps
 * for itself: tearing parts down, routing touches to the help, copying start-up flags and flipping
 * registered widgets. Widgets enter plViews, and those of the information screen also enter
 * infoViewViews, so that they can be withdrawn as a group. Teardown starts with the mode controls,
 * because they must be detached from the paint view while it is still there.
 */
#include "app/RodozidiViewController.h"

#include "app/IntroSequence.h"
#include "app/MainBook.h"
#include "app/MainCommands.h"
#include "app/MainExport.h"
#include "app/MainHelp.h"
#include "app/MainMenuPages.h"
#include "app/MainToolColumn.h"
#include "modes/ModeControls.h"
#include "modes/ModeEngine.h"
#include "modes/ModeHost.h"
#include "app/OrientationLayout.h"
#include "app/PenSliders.h"
#include "app/QuickAccess.h"
#include "app/SideBoxes.h"
#include "menus/MyMenuContainer.h"
#include "paint/render/PaintViewEngine.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Slider.h"
#include "platform/TextView.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace rodozidi {

// Constructor and destructor are defined here because the header only forward-declares the types
// its unique_ptr members own; destroying those needs the full types included above.
RodozidiViewController::RodozidiViewController() = default;

RodozidiViewController::~RodozidiViewController() { releaseModeControls(); }

void RodozidiViewController::releaseModeControls()
{
    // The paint view is shared and may outlive the controls, so its port must let go of them
    // before they are destroyed. Controls, host and engine then go in the reverse of their
    // declaration order. A second call finds null pointers and does nothing, which lets the
    // destructor follow viewDidUnload.
    if (modeControls && myPaintView)
        myPaintView->modeControlsPort().detach(modeControls.get());
    modeControls.reset();
    modeHost.reset();
    modeEngine.reset();
}

void RodozidiViewController::didReceiveMemoryWarning()
{
    // Nothing is released: every part lives for the whole run.
    logWarning("I Got a Memory Warning!!!");
}

void RodozidiViewController::touchesBegan(const TouchSet& touches, const Event& event)
{
    // The touch that closes a hint is used up by it and does not reach controllerTouched. The base
    // class gets touches only while no help exists.
    if (help && help->hasHint()) {
        help->hideHint();
        return;
    }
    if (help) {
        // Touches that reach the controller stop here.
        help->controllerTouched(touches);
        return;
    }
    ViewController::touchesBegan(touches, event);
}

void RodozidiViewController::viewDidUnload()
{
    // This has to come before myPaintView is reset below, or the detach would be skipped.
    releaseModeControls();
    satSlider.reset();
    darkSlider.reset();
    myControls = nullptr;
    myPaintView.reset();
    strokePreview.reset();
    sizeSlider.reset();
    blurSlider.reset();
    alphaSLider.reset();
    // Resetting these weak handles only makes the controller forget the buttons; the view tree
    // still owns them.
    for (auto* outlet : { &p6mSwitch, &p6Switch, &p1Switch, &p2Switch, &pmSwitch, &pgSwitch, &cmSwitch, &cmmSwitch,
                          &pmmSwitch, &pmgSwitch, &pggSwitch, &p4Switch, &p4mSwitch, &p4gSwitch, &p3Switch,
                          &p3m1Switch, &p31mSwitch })
        outlet->reset();
    iPhoneToolbar.reset();
    for (auto* outlet : { &iPhoneUndo, &iPhoneRedo, &iPhoneTrash, &iPhoneQila, &iPhoneSettings, &iPhoneTips,
                          &iPhoneColors })
        outlet->reset();
}

bool RodozidiViewController::reallyEgg() const { return modeControls && modeControls->reallyEgg(); }

void RodozidiViewController::applyStartupFlags(const StartupFlags& flags)
{
    // Assigning through the base reference replaces the whole StartupFlags part and leaves the
    // controller's other members alone.
    static_cast<StartupFlags&>(*this) = flags;
}

void RodozidiViewController::applyDeviceFlags(const StartupDeviceFlags& flags, const DeviceProfile& profile)
{
    static_cast<StartupDeviceFlags&>(*this) = flags;
    zoll11 = profile.zoll11;
    iPadNewAir = profile.iPadNewAir;
    iPhoneFaceID = profile.faceID;
    noHomeButton = profile.noHomeButton;
}

void RodozidiViewController::registerPLView(const std::shared_ptr<PLView>& widget)
{
    if (widget)
        plViews.push_back(widget);
}

void RodozidiViewController::registerPLView(const std::shared_ptr<PLView>& widget, float xl, float yl, float xp,
                                            float yp)
{
    if (!widget)
        return;
    registerPLView(widget);
    widget->setLandscape(AffineTransform::makeTranslation(xl, yl));
    widget->setPortrait(AffineTransform::makeTranslation(xp, yp));
}

void RodozidiViewController::registerInfoPLView(const std::shared_ptr<PLView>& widget, float xl, float yl, float xp,
                                                float yp)
{
    if (!widget)
        return;
    // The widget goes into both lists: flipPLViews reads only plViews, while infoViewViews just
    // remembers what to withdraw later.
    registerPLView(widget, xl, yl, xp, yp);
    infoViewViews.push_back(widget);
}

void RodozidiViewController::unregisterPLView(const std::shared_ptr<PLView>& widget)
{
    std::erase(plViews, widget);
}

void RodozidiViewController::unregisterInfoPLViews()
{
    // The loop stays valid because unregisterPLView changes plViews, not the list being walked
    // here.
    for (const auto& widget : infoViewViews)
        unregisterPLView(widget);
    infoViewViews.clear();
}

void RodozidiViewController::flipPLViews(bool portrait)
{
    // A copy: a widget may be unregistered while the others flip.
    const auto widgets = plViews;
    // The copy also keeps each widget alive, so one unregistered during the loop is still flipped,
    // and one registered during it is not.
    for (const auto& widget : widgets) {
        if (portrait)
            widget->toPortrait();
        else
            widget->toLandscape();
    }
}

} // namespace rodozidi
