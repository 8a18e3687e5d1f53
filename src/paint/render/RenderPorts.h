// What the paint view needs of its neighbours while it draws: the main view
// controller (master) and the document store. Either may be missing; then
// nothing is sent and the renderer's own defaults are read. Whoever is there
// answers every question itself.
#pragma once

#include "platform/core/Color.h"

#include <optional>

namespace rodozidi {

class DynamicPen;

// The main view controller as the renderer sees it.
class RenderMaster {
public:
    virtual ~RenderMaster() = default;
    // The user's dynamic pen; null before it is made.
    virtual DynamicPen* dynamicPen() = 0;
    virtual bool isPortrait() const = 0;
    virtual bool sphereActive() const = 0;
    virtual bool reallyEgg() const = 0;
    virtual int eggRodureN() const = 0;
    virtual bool eggDoubleDense() const = 0;
    // The background page's colour (alpha ignored); none before the page exists.
    virtual std::optional<Color> backPageColor() const = 0;
    // restoreBackColor: the page takes the stored colour and marks the paper.
    virtual void setBackPageColor(float red, float green, float blue) = 0;
    virtual void setBackPagePattern(int code) = 0;
    virtual void updateInfoForLocalSym() = 0;
    virtual void communicateLayer() = 0;
};

// The document store as the renderer sees it.
class RenderDocumentStore {
public:
    virtual ~RenderDocumentStore() = default;
    virtual int strokeCount() const = 0;
    // Both journal files start anew.
    virtual void resetFile() = 0;
    // The strokes become the previous list (undo brings them back).
    virtual void emptyBuffer() = 0;
    virtual void setDesignMode() = 0;
    virtual void writeGroup() = 0;
    virtual void redrawIfNotDesignMode() = 0;
    virtual void annotationsIfDesignMode() = 0;
    // Clears the just-erased mark; the engine then backs the target layer up.
    virtual void backupTaken() = 0;
};

} // namespace rodozidi
