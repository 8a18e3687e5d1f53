// What the export menu and the export panels need of the main view
// controller: the paint view, the view they are shown on, the device and
// start-up flags, and the gallery command that is not theirs.
#pragma once

namespace rodozidi {

class MyPaintViewProt;
class View;

class ExportPanelHost {
public:
    virtual ~ExportPanelHost() = default;
    // Null before the engine exists: every command then does nothing.
    virtual MyPaintViewProt* paintView() = 0;
    // The main screen's view the menu and the panels go on (the canvas-sized root).
    virtual View* mainView() = 0;
    // The phone layout (`iPhone`).
    virtual bool iPhone() = 0;
    // The start-up's special-access flag: the preferences offer the engine choice.
    virtual bool specialAccess() = 0;
    // takePicture6: the gallery of saved drawings.
    virtual void takePicture6() = 0;
};

} // namespace rodozidi
