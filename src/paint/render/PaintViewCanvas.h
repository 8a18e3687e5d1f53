// The paint view's canvas: the background layer with the stored colour and
// the paper, the clears, erase with its group reset, the two clear
// commands, the undo backups and the read-back of a layer. The target layer
// is the engine's (setLayer).
#pragma once

#include "gpu/RGBAImage.h"
#include "platform/core/Color.h"

namespace rodozidi {

class PaintViewEngine;

class PaintViewCanvas {
public:
    explicit PaintViewCanvas(PaintViewEngine& engine);

    // The bundle image of a paper code 0 to 8; null for any other code.
    static const char* paperImage(int code);

    void setBackColor(const Color& colour);
    void restoreBackColor();
    void resetBackground();
    void clearBack();
    void clearBackFull();
    // Paint layers 0 to 2 transparent; layer 3 and the backups stay.
    void clearPaintLayers();
    // What erase does after its clear: the group again on a free lattice,
    // new journal files, the overlays and the screen.
    void finishErase();
    void externalClear();
    void conditionalClear();
    void setTexture(int code);
    void createBackup();
    RGBAImage layerImage(int layer);

private:
    // The background page's colour; before the page exists, the stored one.
    Color pageColour() const;
    void fillBackground(const Color& colour);

    PaintViewEngine& m_engine;
};

} // namespace rodozidi
