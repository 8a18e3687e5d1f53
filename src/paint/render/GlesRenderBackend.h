// The OpenGL ES engine's back end: its layers and brush program on the
// thread that owns its context. Every operation may be called from any
// thread; it runs on the GL thread (at once when already there).
#pragma once

#include "paint/render/RenderBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace rodozidi {

class GlesLayers;
class GlesThread;
class GlesView;
class ShaderManager;

class GlesRenderBackend final : public RenderBackend {
public:
    // points: the paint view's size, the size of the on-screen framebuffer.
    explicit GlesRenderBackend(double resolution, Size points = { 1024, 768 });
    ~GlesRenderBackend() override;

    bool usable() const override { return layers != nullptr; }
    int layerSide() const override { return m_side; }
    void perform(const std::function<void()>& job) override;
    void setLayer(int layer) override;
    int layer() const override;
    void setBrushTexture(const RGBAImage& image) override;
    void setBrushColor(float r, float g, float b, float a) override;
    void setGlow(bool on) override { m_glow = on; }
    void setEraser(bool on) override { m_eraser = on; }
    void beginSegment() override;
    void drawBrush(const float* clipVertices, int count) override;
    void flushBrush() override;
    void fillLayer(int layer, float r, float g, float b, float a) override;
    void clearAll() override;
    void createBackup() override;
    void restoreBackup() override;
    void setPaperTexture(const std::string& name) override;
    RGBAImage readLayer(int layer) override;
    // Composing lays the tiles out, so laying out alone only draws the batch.
    void layoutTiles(const ScreenState& /*state*/) override { flushBrush(); }
    PresentResult present(const ScreenState& state) override;
    // No composition is kept between frames: a pinch step composes anew.
    PresentResult weakPresent(const ScreenState& state) override { return present(state); }
    // The frames have the paint view's own size.
    std::optional<Size> framePoints() const override { return std::nullopt; }
    SphereView* sphereView() override;
    HyperbolicTiling* hyperbolicTiling() override;
    SharedFrame presentedFrame() override;
    bool replaySwitchesLayer() const override { return true; }

    // Why the back end cannot draw; empty when it can.
    std::string failureReason() const;

    std::unique_ptr<GlesThread> thread;
    std::unique_ptr<ShaderManager> shaders;
    // The screen, layout, projections and read-back over the layers.
    std::unique_ptr<GlesView> view;
    // The view's layers; null when the back end cannot draw.
    GlesLayers* layers { nullptr };
    std::string paper;

private:
    void ensureCorners(int count);
    // The view's projection and disc follow the state's views (a disc drag
    // draws through the sphere view's frame driver); a new solid or group
    // rebuilds the projection's mesh.
    void followViews(const ScreenState& state);
    // The last frame the screen showed; empty when none.
    SharedFrame shownFrame() const;

    int m_side { 0 };
    float m_colour[4] { 0, 0, 0, 0 };
    bool m_glow { false };
    bool m_eraser { false };
    std::vector<float> m_corners;
    unsigned m_paperTexture { 0 };
    // The solid the projection's mesh was built for (type, group).
    int m_meshType { -1 };
    int m_meshGroup { -1 };
};

} // namespace rodozidi
