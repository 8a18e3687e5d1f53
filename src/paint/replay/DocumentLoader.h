// Loading a drawing from its two texts (reconstructFromBothFiles:Stroke:):
// the document defaults, the group text, the stroke text, then the checks
// that follow; and the load that also replays and rewrites the journal
// (doRecoverFromGroup:Stroke:). The engine takes a loaded document's
// settings through setters that work while input is blocked (the recovery
// offer blocks it): the group, the sphere or hyperbolic view and its
// variant, local symmetry off. The controls follow through the master.
#pragma once

#include "paint/document/DocumentReader.h"
#include "paint/document/DocumentReaderPort.h"

#include <functional>
#include <optional>
#include <string>

namespace rodozidi {

class PaintDocumentStore;
class PaintViewEngine;

class DocumentLoader final : public DocumentReaderPort {
public:
    explicit DocumentLoader(PaintDocumentStore& store);

    // Main thread; never while a replay runs (callers wait with whenIdle).
    void reconstructFromBothFiles(const std::optional<std::string>& groupText, const std::string& strokeText);
    void doRecoverFromGroup(const std::optional<std::string>& groupText, const std::string& strokeText);
    // A drawing loaded and replayed without the main thread waiting on its
    // size: the group text is read here, the stroke text on the engine's
    // queue before the replay (the strokes are the replay's by then), and
    // the journal rewritten there from them (writeLoadedData). Setting lines
    // a stroke text holds are not applied: it is read apart from the
    // engine. `beforeReplay` as the full redraw's.
    void loadAndReplay(const std::optional<std::string>& groupText, std::string strokeText,
                       const std::function<void()>& beforeReplay = {});

    // --- DocumentReaderPort
    void clearBack() override;
    void setTexture(int paper) override;
    std::vector<float> additionalData() override;
    int currentGroup() override;
    GroupHandOff currentHandOff() override;
    void setGroupHandOff(const GroupHandOff& handOff) override;
    void setShear(double shear) override;
    void setSqueeze(double squeeze) override;
    void setEggRodureN(int n) override;
    void setEggDoubleDense(bool dense) override;
    void setDesignDefault(bool design) override;
    void switchToDesignMode() override;
    void switchFromDesignMode() override;
    void toolUpdate() override;
    void adaptToData() override;
    void likeADaisy() override;
    void restoreBackColor() override;
    void setDesignMode() override;
    void updateGravityAnimation() override;
    void turnOffLocalSym() override;

    // The engine side of a loaded document's symmetry, unguarded.
    static void applySymmetry(PaintViewEngine& engine, const GroupHandOff& handOff);

private:
    DocumentReaderOptions readerOptions() const;
    // The reader's settings into the engine.
    void pushSettings();
    // What the engine changed itself (design lattice, square rosettes).
    void pullSettings();

    PaintDocumentStore& m_store;
    PaintViewEngine& m_engine;
    DocumentSettings m_settings;
};

} // namespace rodozidi
