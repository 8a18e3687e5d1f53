// The main screen's everyday commands: clear and take the clearing back,
// undo and redo, glow, symmetry elements, the tools tab, the film replay,
// the eraser, the next layer, background colour and texture. Each guards
// itself before it forwards to the paint view or the document store.
#pragma once

#include "platform/core/Color.h"

namespace rodozidi {

class Button;
class Control;
class GeometryModeStandIn;
class RodozidiViewController;

class MainCommands {
public:
    MainCommands(RodozidiViewController& controller, GeometryModeStandIn& geometry);

    // clear: the trash button; clears, or with a full bin takes the clearing back.
    void clear();
    void emptyTrashSymbol();
    void undo();
    void redo();
    void glow(Button* sender);
    // Also refused while the engine is blocked or a stroke runs: a redraw
    // then would take the engine from the replay or the stroke.
    void symmetriesOnOff(Button* sender);
    void configure();
    // The film: refused while blocked or in a stroke, like symmetriesOnOff.
    void replay();
    void colors();

    bool eraseMode() const;
    void eraseModeOff();
    void rotateLayers();
    void setBackColor(const Color& colour);
    void setBackTexture(int texture);
    bool inStroke() const;

    bool justErased() const;

private:
    bool blocked() const;
    void showTrash(bool full);

    RodozidiViewController& m_c;
    GeometryModeStandIn& m_geometry;
};

} // namespace rodozidi
