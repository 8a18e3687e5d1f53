// The main view controller's start-up: builds the main screen from the
// layout file and the parts the controller holds (pen pages, range bars,
// stroke preview, tool menu, mode panels, side boxes), blocks the paint view
// and starts the intro, which unblocks it and opens the drawing.
#pragma once

#include "app/GeometryModeStandIn.h"
#include "app/MainScreenLayout.h"
#include "app/ModeButtonPanels.h"
#include "pen/pages/PenPages.h"

#include <memory>
#include <utility>

namespace rodozidi {

class DynamicPen;
class MainViewMasters;
class MyControls;
class RodozidiViewController;
class View;
class Window;

class MainViewStartup {
public:
    struct Parts {
        RodozidiViewController& controller;
        Window& window;
        MyControls& controls;
        DynamicPen& pen;
        MainViewMasters& masters;
        // The paint view's touch layer, put above the paint view in the container.
        std::shared_ptr<View> touchView;
    };

    explicit MainViewStartup(const Parts& parts);
    ~MainViewStartup();

    // Builds everything and starts the intro; the window's size decides the
    // start orientation and the root scale.
    void viewDidLoad();

    // The root scale the start-up computes from the window: the tablet canvas
    // fills the long side, the phone canvas the width.
    static double rootScaleFor(Size window, bool phone);
    // A dimmed button's alpha: the screens' tests check that none is.
    static constexpr double kUnavailableAlpha = 0.3;

    const MainScreenLayout& layout() const { return m_layout; }
    PenPages& pages() { return m_pages; }
    GeometryModeStandIn& geometry() { return m_geometry; }
    ModeButtonPanels& modePanels() { return *m_modePanels; }

private:
    // The parts, the pen pages and the layout's widgets with the canvas in
    // the container; answers the pen panel and the container.
    std::pair<std::shared_ptr<View>, std::shared_ptr<View>> buildFromLayout();
    void connectOutlets();
    void wireActions();
    void buildPenParts();
    void buildMenu();
    void buildPreviewBox();
    void tabletTools();
    // The mode controls and their group buttons, given to the layout to place.
    void buildModeControls(MainScreenLayout::Provided& provided);
    // The rosette panel, the start selection, then the engine's port.
    void startModeControls();
    void initialOrientation();
    void observeOrientation();

    Parts m_p;
    MainScreenLayout m_layout;
    PenPages m_pages;
    GeometryModeStandIn m_geometry;
    std::unique_ptr<ModeButtonPanels> m_modePanels;
};

} // namespace rodozidi
