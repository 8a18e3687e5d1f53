// Builds and links the pen pages for the main screen: the pen panel (tablet)
// or colour bar (phone), the colour menu, the dynamic pen panel, the brush
// page and the stroke preview, with the pen state and the user's dynamic
// pen. The main view controller places them (the three pages go into the
// tool menu container) and implements PenPagesMaster.
#pragma once

#include "platform/View.h"

#include <memory>

namespace rodozidi {

class DynamicPen;
class DynamicPenControl;
class MyColorControl;
class MyControls;
class PenBrushController;
class PenColourPanel;
class PenPagesMaster;
class PhoneColourBar;
class StrokePreview;

struct PenPages {
    struct Links {
        // Holds the arrow; the dots and the manual slider too unless the
        // master gives the slider group and the no-rotate wrapper.
        std::shared_ptr<View> mainView;
        // A MyControlsIPhone in the phone layout (the user default "iPhone").
        MyControls* controls { nullptr };
        // The user's dynamic pen, which the engines read.
        DynamicPen* pen { nullptr };
        PenPagesMaster* master { nullptr };
        Rect panelFrame { 0, 0, 600, 640 };
        Rect previewFrame { 0, 0, 230, 210 };
    };

    // The start-up of the pen: every factor 1, slot 10, the five pen sliders
    // (size 0.5, blur 0.1, opacity 1, saturation and darkness 1) through the
    // change operations. The dynamic pen's start-up ("pressurePen" puts size
    // on pressure) runs in the dynamic pen panel's set-up.
    static void startup(MyControls& controls);

    // Everything made, set up and linked; the preview drawn once.
    static PenPages build(const Links& links);

    std::shared_ptr<PenColourPanel> panel; // tablets
    std::shared_ptr<PhoneColourBar> bar; // phones
    std::shared_ptr<MyColorControl> colorMenu;
    std::shared_ptr<DynamicPenControl> dynamicPen;
    std::shared_ptr<PenBrushController> brushMenu;
    std::shared_ptr<StrokePreview> preview;
};

} // namespace rodozidi
