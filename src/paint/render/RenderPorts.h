// What the paint view needs of its neighbours while it draws: the main view
// controller (master) and the document store. Either may be missing; then
// nothing is sent and defaults are read.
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
    virtual bool isPortrait() const { return false; }
    virtual bool sphereActive() const { return false; }
    virtual bool reallyEgg() const { return false; }
    virtual int eggRodureN() const { return 10; }
    virtual bool eggDoubleDense() const { return false; }
    // The background page's colour (alpha ignored); none before the page exists.
    virtual std::optional<Color> backPageColor() const { return std::nullopt; }
    // restoreBackColor: the page takes the stored colour and marks the paper.
    virtual void setBackPageColor(float /*red*/, float /*green*/, float /*blue*/) {}
    virtual void setBackPagePattern(int /*code*/) {}
    virtual void updateInfoForLocalSym() {}
    virtual void communicateLayer() {}
};

// The document store as the renderer sees it.
class RenderDocumentStore {
public:
    virtual ~RenderDocumentStore() = default;
    virtual int strokeCount() const = 0;
    // Both journal files start anew.
    virtual void resetFile() {}
    // The strokes become the previous list (undo brings them back).
    virtual void emptyBuffer() {}
    virtual void setDesignMode() {}
    virtual void writeGroup() {}
    virtual void redrawIfNotDesignMode() {}
    virtual void annotationsIfDesignMode() {}
    // Clears the just-erased mark; the engine then backs the target layer up.
    virtual void backupTaken() {}
};

} // namespace rodozidi
