// The mode controls' engine: a paint view, its symmetry engine and, where
// one is given, its document store.
#pragma once

#include "modes/ModeEngine.h"

namespace rodozidi {

class GeometryMode;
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

    void setGroupForced(int group) override;
    int colorVar() const override;
    void setColorVar(int variant) override;
    int sphereType() const override;
    void setSphereType(int type) override;
    void setShowSphere(bool on) override;
    void initGeometry() override;
    void stopAnimation() override;
    void startRendering() override;
    int numbStrokes() const override;
    int eggRodureN() const override;
    void setEggRodureN(int n) override;
    bool eggDoubleDense() const override;
    void setEggDoubleDense(bool dense) override;

    LocalSymmetrySettings localSymmetry() const override;
    void setLocalSymmetry(const LocalSymmetrySettings& settings) override;
    int transformationCount() const override;

    int brushType() const override;
    void setBrushType(int brush) override;
    void setEraseMode(bool on) override;
    void setKalialpha(float radians) override;
    void setLayer(int layer) override;
    void redrawGeoMode() override;
    void setGeometryMode(bool on) override;
    void modalGeoMode() override;
    // Geometry mode of the paint view, once it is made; null: nothing to redraw.
    void attachGeometryMode(GeometryMode* mode) { m_geometry = mode; }

private:
    PaintViewEngine& m_view;
    PaintDocumentStore* m_store;
    GeometryMode* m_geometry { nullptr };
    // Without a store (tests, the launcher's bare view) the density stays here.
    int m_eggRodureN { 10 };
    bool m_eggDoubleDense { false };
};

} // namespace rodozidi
