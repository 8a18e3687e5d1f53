// The mode controls' engine: a paint view, its symmetry engine and, where
// one is given, its document store.
#pragma once

#include "modes/ModeEngine.h"

namespace rodozidi {

class PaintDocumentStore;
class PaintViewEngine;

class PaintViewModeEngine final : public ModeEngine {
public:
    // The store may be null (then nothing is written or redrawn).
    PaintViewModeEngine(PaintViewEngine& view, PaintDocumentStore* store);

    bool blocked() const override;
    int group() const override;
    long designGrid() const override;
    int hypVar() const override;
    bool rosetteMir() const override;

    void setGroup(int group) override;
    void setColorMode(int variant) override;
    void setHypMode(int variant) override;
    void redrawIfNotDesignMode() override;
    void annotationsIfDesignMode() override;
    void relayout() override;
    void createThmb() override;

    void setRosetteMode(bool on) override;
    void setRosetteValues(bool mirrors, int order) override;
    void restoreFromRosette() override;
    void setSquareRosettes(bool square) override;

    void setDesignMode() override;
    void readjustSymmetries() override;
    void writeFullData() override;
    void setToPreviousGroup() override;

    void showDisc(bool on) override;
    void clearViewFlags() override;
    void setLocalSymMode(bool on) override;

    void applyDocumentSymmetry(const GroupHandOff& handOff) override;

private:
    PaintViewEngine& m_view;
    PaintDocumentStore* m_store;
};

} // namespace rodozidi
