// The application's main view controller: what the other parts reach through
// their `master` (the paint view, the pen state and pages, the pen sliders,
// device flags, mode state, lattice geometry), the platform's hooks, and the
// registry of portrait/landscape widgets that every orientation switch flips.
//
// Outlets (the views the window's layout provides) are held weakly, as the
// view tree owns them; what the controller makes itself is held strongly.
#pragma once

#include "app/DeviceProfile.h"
#include "app/PLUIView.h"
#include "app/StartupSettings.h"
#include "platform/ViewController.h"

#include <memory>
#include <vector>

namespace rodozidi {

class AlternativeInterface;
class BackgroundController;
class Button;
class GalleryController;
class IntroSequence;
class MainCommands;
class MainBook;
class MainExport;
class MainHelp;
class MainMenuPages;
class ModeControls;
class ModeEngine;
class ModeHost;
class OrientationLayout;
class PaintDocumentStore;
class PenSliders;
class SideBoxes;
class DynamicPenControl;
class Label;
class MyControls;
class MyMenuContainer;
class PaintViewEngine;
class PhotoShareHelper;
class QuickAccess;
class PresetView;
class Slider;
class StrokePreview;
class TextView;
class MainToolColumn;

// The start-up's flags (StartupFlags: special access, engine, dated switches,
// the egg view's state) and the device-class flags (StartupDeviceFlags: iPad,
// iPhone, iPhone5, iPhoneX, iPad1) are the controller's own properties.
class RodozidiViewController : public ViewController, public StartupFlags, public StartupDeviceFlags {
public:
    RodozidiViewController();
    ~RodozidiViewController() override;

    // --- platform hooks
    bool prefersStatusBarHidden() const { return true; }
    bool shouldAutorotate() const { return true; }
    bool shouldAutorotateToInterfaceOrientation(int /*orientation*/) const { return true; }
    void didReceiveMemoryWarning();
    // Drops the outlets and parts a platform unloading the view would drop.
    void viewDidUnload();
    // A touch that reaches the controller itself closes a hint bubble first.
    void touchesBegan(const TouchSet& touches, const Event& event) override;

    // --- start-up values (the rules and the device flags)
    void applyStartupFlags(const StartupFlags& flags);
    // The start-up's device flags, with the launch flags it copies beside them.
    void applyDeviceFlags(const StartupDeviceFlags& flags, const DeviceProfile& profile);

    // --- portrait and landscape widgets
    void registerPLView(const std::shared_ptr<PLView>& widget);
    // Registers, then landscape := T(xl, yl) and portrait := T(xp, yp) followed
    // by the quarter turn back. The current orientation is not applied.
    void registerPLView(const std::shared_ptr<PLView>& widget, float xl, float yl, float xp, float yp);
    // The same, remembered as a widget of the open information screen.
    void registerInfoPLView(const std::shared_ptr<PLView>& widget, float xl, float yl, float xp, float yp);
    // Removes every entry of the widget.
    void unregisterPLView(const std::shared_ptr<PLView>& widget);
    // Unregisters the information screen's widgets; they stay where they are.
    void unregisterInfoPLViews();
    // Every registered widget to one orientation (duplicates twice, alike).
    void flipPLViews(bool portrait);

    std::vector<std::shared_ptr<PLView>> plViews;
    std::vector<std::shared_ptr<PLView>> infoViewViews;

    // --- parts reached through master
    std::shared_ptr<PaintViewEngine> myPaintView;
    MyControls* myControls { nullptr }; // outlet
    std::shared_ptr<DynamicPenControl> dynamicPenControl;
    std::shared_ptr<BackgroundController> backControl;
    DynamicPenControl* dynamicPen() const { return dynamicPenControl.get(); }
    BackgroundController* backController() const { return backControl.get(); }
    std::shared_ptr<StrokePreview> strokePreview;
    std::shared_ptr<MyMenuContainer> menuContainer;
    std::shared_ptr<PresetView> presetView;
    std::shared_ptr<ViewController> popoverController;
    std::shared_ptr<PhotoShareHelper> instagram;

    // --- pen panel
    std::weak_ptr<Slider> sizeSlider, satSlider, darkSlider, alphaSLider, blurSlider;
    std::shared_ptr<View> sizeBar1, sizeBar2, satBar1, satBar2, darkBar1, darkBar2, alphaBar1, alphaBar2;
    std::weak_ptr<TextView> previewStrokeText;
    std::weak_ptr<View> SliderGroup;
    std::weak_ptr<Button> DynSizeButton, DynSatButton, DynDarkButton, DynAlphaButton;
    std::weak_ptr<View> SSizePic, SSatPic, SDarkPic, SAlphaPic, SBlurPic;

    // --- device flags copied from the launch's profile
    bool iPhoneFaceID { false };
    bool zoll11 { false };
    bool iPadNewAir { false };
    bool noHomeButton { false };

    // --- mode state
    bool proActive { false };
    bool sphereActive { false };
    bool eggActive { false };
    // The egg on screen: the sphere mode owns it (off until the mode controls exist).
    bool reallyEgg() const;
    int nibType { 1 };
    // 0 landscape, 1 portrait.
    int orientation { 0 };
    // 0 landscape left, 1 landscape right, 2 portrait, 3 portrait upside down.
    int initialOrientation { 0 };
    bool justErased { false };
    bool blockTipMove { false };
    bool presetViewShowing { false };
    double presetViewWL { 0 }, presetViewHL { 0 }, presetViewWP { 0 }, presetViewHP { 0 };
    double presetViewX { 0 }, presetViewY { 0 };

    // --- lattice geometry
    double shear { 0 }, squeeze { 0 };
    double oldshear { 0 }, oldsqueeze { 0 };

    // --- buttons other parts point at
    std::weak_ptr<Button> glowButton, proButton;

    // --- outlets: group selection
    std::weak_ptr<Button> p1Switch, p2Switch, pmSwitch, pgSwitch, cmSwitch, cmmSwitch, pmmSwitch, pmgSwitch, pggSwitch;
    std::weak_ptr<Button> p4Switch, p4mSwitch, p4gSwitch, p3Switch, p3m1Switch, p31mSwitch, p6Switch, p6mSwitch;
    std::weak_ptr<Button> rosetteSwitch, colorSwitch;
    std::weak_ptr<View> SymmetryButtons;
    // --- outlets: main buttons
    std::weak_ptr<Button> HomeButton, GearButton, UndoButton, RedoButton, ExportButton, TrashButton, tipButton;
    std::weak_ptr<Button> questionmark, saveLoadDeleteButton;
    // --- outlets: layout containers
    std::weak_ptr<View> noRotateWrapper, uiBox, switchBox;
    std::weak_ptr<Button> uiBoxButton, switchBoxButton;
    // --- outlets: phone toolbar
    std::weak_ptr<View> iPhoneToolbar;
    std::weak_ptr<Button> iPhoneUndo, iPhoneRedo, iPhoneTrash, iPhoneQila, iPhoneSettings, iPhoneTips, iPhoneColors;
    std::weak_ptr<Button> undoBut, redoBut, trashBut, controlsBut, symBut, tipBut, colorBut, bulbBut;

    // --- widgets made in code
    std::shared_ptr<Button> layerButton;
    std::shared_ptr<View> rosetteButtons, sphereButtons;
    std::shared_ptr<PLUIView> localSymView;
    std::weak_ptr<Label> localSymLab, localSymSubLab, localSymWarning;
    std::weak_ptr<Button> localSymRot, localSymRad, localSymMir, localEditBut, localFaintBut, localMagnetBut;
    std::weak_ptr<Slider> localSymSlider, localSymSubSlider;

    // --- the running main screen (the start-up fills these)
    PaintDocumentStore* store { nullptr };
    // The pen panel: `myControls` as a view.
    std::weak_ptr<View> controlsPanel;
    std::shared_ptr<View> previewBox;
    std::shared_ptr<Button> geo, presetViewButton;
    std::weak_ptr<Button> symmetriesButton;
    // The drawing-mode controls, their engine and the main screen as their host
    // (the controls are the engine's mode-controls port while they live).
    std::unique_ptr<ModeEngine> modeEngine;
    std::unique_ptr<ModeHost> modeHost;
    std::unique_ptr<ModeControls> modeControls;
    // Lets go of the engine's port, then of the mode controls.
    void releaseModeControls();
    // The tool column (tablets) or the phone's tool panel, and its host.
    std::unique_ptr<MainToolColumn> toolColumn;
    bool portrait { false };
    double iPhoneXShift { 0 };
    // The phone side boxes' start frames and their raised forms.
    Rect uiBoxR0, uiBoxR1, switchBoxR0, switchBoxR1;
    // The phone pen panel for an open and a closed group-switch box.
    AffineTransform controlsOpenBox, controlsClosedBox;
    // The design space the root view is laid out for, and the root scale.
    Size canvas { 1024, 768 };
    double rootScale { 1 };
    // Group of the last group switch (the rosette switch returns to it).
    int lastGroup { 11 };

    // The dimmed copy of the screen that covers it in portrait until the next landscape switch.
    std::shared_ptr<View> portraitBlocker;
    std::unique_ptr<QuickAccess> quickAccess;
    // The tool menu's tools, background and effects pages; the presets panel's host.
    std::unique_ptr<MainMenuPages> menuPages;
    std::unique_ptr<MainCommands> commands;
    // The gallery screen the launcher made; null until then.
    GalleryController* gallery { nullptr };
    std::unique_ptr<PenSliders> penSliders;
    std::unique_ptr<IntroSequence> intro;
    std::unique_ptr<OrientationLayout> orientationLayout;
    std::unique_ptr<SideBoxes> sideBoxes;
    // The export button's menu, panels and commands; null until the launcher makes them.
    std::unique_ptr<MainExport> exportParts;
    // The tip carousel and its arrow.
    std::unique_ptr<MainHelp> help;
    // The tutorial book, made at start-up and kept for the whole run.
    std::unique_ptr<MainBook> book;
    // The side bar and floating symmetry menu the start-up builds transparent.
    std::shared_ptr<AlternativeInterface> alternative;
};

} // namespace rodozidi
