// Recording fakes for the stroke renderer: the main view controller and the
// document store as the paint view sees them, and a back end that records
// what it is asked to draw instead of drawing it.
#pragma once

#include "paint/MyPaintViewProt.h"
#include "paint/render/RenderBackend.h"
#include "paint/render/RenderPorts.h"
#include "pen/DynamicPen.h"

#include <optional>
#include <string>
#include <vector>

namespace rodozidi::test {

class RenderFakeMaster : public RenderMaster {
public:
    DynamicPen pen;
    bool havePen { true };
    bool portrait { false };
    std::optional<Color> pageColour;
    // The layer button selected (0 to 2), sent back at every stroke start.
    int selectedLayer { 0 };
    MyPaintViewProt* view { nullptr };
    int communicateLayerCalls { 0 };
    int localSymInfoCalls { 0 };

    DynamicPen* dynamicPen() override { return havePen ? &pen : nullptr; }
    bool isPortrait() const override { return portrait; }
    std::optional<Color> backPageColor() const override { return pageColour; }
    void updateInfoForLocalSym() override { ++localSymInfoCalls; }
    // No sphere, egg or background page in these tests.
    bool sphereActive() const override { return false; }
    bool reallyEgg() const override { return false; }
    int eggRodureN() const override { return 10; }
    bool eggDoubleDense() const override { return false; }
    void setBackPageColor(float, float, float) override {}
    void setBackPagePattern(int) override {}
    void communicateLayer() override
    {
        ++communicateLayerCalls;
        if (!view)
            return;
        if (selectedLayer == 0)
            view->setLayer0();
        else if (selectedLayer == 1)
            view->setLayer1();
        else
            view->setLayer2();
    }
};

class RenderFakeDocumentStore : public RenderDocumentStore {
public:
    int strokes { 0 };
    int resetFiles { 0 };
    int emptied { 0 };
    int backups { 0 };
    int groupWrites { 0 };

    int strokeCount() const override { return strokes; }
    void resetFile() override { ++resetFiles; }
    void emptyBuffer() override
    {
        ++emptied;
        strokes = 0;
    }
    void writeGroup() override { ++groupWrites; }
    void backupTaken() override { ++backups; }
    // Design mode and its redraws are not under test with this fake.
    void setDesignMode() override {}
    void redrawIfNotDesignMode() override {}
    void annotationsIfDesignMode() override {}
};

// One brush batch as the renderer handed it over.
struct RenderRecordedDraw {
    int layer { 0 };
    int vertices { 0 };
    float colour[4] { 0, 0, 0, 0 };
    bool glow { false };
    bool eraser { false };
    std::vector<float> clip; // the first vertices, (x, y) pairs
};

class RenderRecordingBackend : public RenderBackend {
public:
    explicit RenderRecordingBackend(int side = 256) : m_side(side) {}

    bool usable() const override { return true; }
    int layerSide() const override { return m_side; }
    void perform(const std::function<void()>& job) override { job(); }
    void setLayer(int layer) override { m_layer = layer; }
    int layer() const override { return m_layer; }
    void setBrushTexture(const RGBAImage& image) override
    {
        ++brushTextures;
        lastBrush = image;
    }
    void setBrushColor(float r, float g, float b, float a) override
    {
        m_colour[0] = r;
        m_colour[1] = g;
        m_colour[2] = b;
        m_colour[3] = a;
    }
    void setGlow(bool on) override { m_glow = on; }
    void setEraser(bool on) override { m_eraser = on; }
    void beginSegment() override { ++segments; }
    void drawBrush(const float* clip, int count) override
    {
        RenderRecordedDraw d;
        d.layer = m_layer;
        d.vertices = count;
        for (int i = 0; i < 4; ++i)
            d.colour[i] = m_colour[i];
        d.glow = m_glow;
        d.eraser = m_eraser;
        d.clip.assign(clip, clip + 2 * std::min(count, 12));
        draws.push_back(std::move(d));
    }
    void flushBrush() override { ++flushes; }
    void fillLayer(int layer, float r, float g, float b, float a) override
    {
        fills.push_back({ layer, r, g, b, a });
    }
    void clearAll() override { ++clearAlls; }
    void createBackup() override { ++backups; }
    void setPaperTexture(const std::string& name) override { paper = name; }
    RGBAImage readLayer(int) override { return {}; }
    void restoreBackup() override { ++restores; }
    void layoutTiles(const ScreenState&) override { flushBrush(); }
    // Nothing is shown: frames stay empty, at the paint view's size.
    PresentResult present(const ScreenState&) override
    {
        ++presents;
        return {};
    }
    PresentResult weakPresent(const ScreenState& state) override { return present(state); }
    std::optional<Size> framePoints() const override { return std::nullopt; }
    SphereView* sphereView() override { return nullptr; }
    HyperbolicTiling* hyperbolicTiling() override { return nullptr; }
    SharedFrame presentedFrame() override { return {}; }
    bool replaySwitchesLayer() const override { return switchesLayerOnReplay; }

    int totalVertices() const
    {
        int n = 0;
        for (const auto& d : draws)
            n += d.vertices;
        return n;
    }

    struct Fill {
        int layer;
        float r, g, b, a;
    };
    // As the OpenGL ES back end: replayed strokes go to their own layer.
    bool switchesLayerOnReplay { false };
    std::vector<RenderRecordedDraw> draws;
    std::vector<Fill> fills;
    int brushTextures { 0 };
    RGBAImage lastBrush;
    int segments { 0 };
    int flushes { 0 };
    int clearAlls { 0 };
    int backups { 0 };
    int restores { 0 };
    int presents { 0 };
    std::string paper;

private:
    int m_side;
    int m_layer { 0 };
    float m_colour[4] { 0, 0, 0, 0 };
    bool m_glow { false };
    bool m_eraser { false };
};

} // namespace rodozidi::test
