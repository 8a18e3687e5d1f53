// The Metal-like engine's back end: brush batches, fills, backups and
// read-back through its MBEMetalView over the CPU rasterizer.
#pragma once

#include "paint/render/RenderBackend.h"
#include "platform/core/Geometry.h"
#include "symmetry/HyperbolicTiling.h"
#include "symmetry/SphereView.h"

#include <memory>
#include <vector>

namespace rodozidi {

namespace mtl {
class Texture;
}

class MBEMetalView;

class MetalRenderBackend final : public RenderBackend, private SphereViewHost, private HyperbolicHost {
public:
    // screenScale: the main screen's pixels per point, which the sphere view keeps.
    // screenBounds: the paint view's size in points, into which the frame is
    // fitted; the phone's solid and disc are placed for it.
    MetalRenderBackend(Rect frame, double resolution, double screenScale = 1.0, Size screenBounds = {});
    ~MetalRenderBackend() override;

    bool usable() const override { return view != nullptr; }
    int layerSide() const override;
    // The Metal-like view draws on whichever thread calls it.
    void perform(const std::function<void()>& job) override { job(); }
    void setLayer(int layer) override;
    int layer() const override;
    void setBrushTexture(const RGBAImage& image) override;
    void setBrushColor(float r, float g, float b, float a) override;
    void setGlow(bool on) override;
    void setEraser(bool on) override;
    // Each brush batch carries its own pipeline, texture and colour.
    void beginSegment() override {}
    void drawBrush(const float* clipVertices, int count) override;
    void flushBrush() override;
    void fillLayer(int layer, float r, float g, float b, float a) override;
    void clearAll() override;
    void createBackup() override;
    void restoreBackup() override;
    void setPaperTexture(const std::string& name) override;
    RGBAImage readLayer(int layer) override;
    void layoutTiles(const ScreenState& state) override;
    PresentResult present(const ScreenState& state) override;
    PresentResult weakPresent(const ScreenState& state) override;
    std::optional<Size> framePoints() const override;
    SphereView* sphereView() override { return &sphere; }
    HyperbolicTiling* hyperbolicTiling() override { return &disc; }
    SharedFrame presentedFrame() override { return presentedImage(); }
    // A replayed stroke draws into the layer the replay selected.
    bool replaySwitchesLayer() const override { return false; }

    // The Metal view's screen pass for the state: 0 plane, 1 solid, 2 disc,
    // 3 egg, 4 egg turned for portrait.
    static int screenMode(const ScreenState& state);
    // The handle and local-symmetry markers of the state into the view's
    // marker slots; answers the secondary centre when its marker was placed.
    std::optional<Point> placeMarkers(const ScreenState& state);

    // The mesh's texture coordinates as the sphere pass samples them:
    // document point (256 u, 256 (1 - v)).
    static std::vector<float> sphereTexCoords(const SolidMesh& mesh, int sphereType, int group, int densityFactor);

    std::unique_ptr<MBEMetalView> view;
    SphereView sphere { MeshEngine::Metal };
    HyperbolicTiling disc { MeshEngine::Metal };

private:
    // --- SphereViewHost
    void drawSphereFrame(const SphereFrame& frame) override;
    void drawHyperbolicFrame(bool screen, bool transparent) override;
    void startDisplayLink(std::int64_t) override;
    void stopDisplayLink() override;
    void setDidRotate() override;
    void meshChanged(const SolidMesh& mesh) override;
    // The touch mapping hands the unchanged mesh to the view once more.
    void resendMesh() override;
    // The Metal disc pass needs no program of its own.
    void initGeometryHyp() override {}
    // --- HyperbolicHost
    void drawFrame() override { sphere.drawFrame(); }
    void presentHypFrame(const HypFrame& frame) override;
    // The mask's name travels with each disc frame.
    void hypMaskLoaded(const std::string& /*name*/) override {}

    PresentResult frame(const ScreenState& state, bool compose);
    // One disc or solid frame through the sphere view's frame driver.
    void drawDiscFrame(const ScreenState& state);
    void drawSolidFrame(const ScreenState& state);
    SharedFrame presentedImage();
    // Brings m_frame up to the last presented texture: after one more screen
    // pass on the same texture only the part it changed, else all of it.
    // Each change numbers the frame anew and keeps the boxes it copied.
    void refreshFrame(const mtl::Texture& presented);

    struct MeshKey {
        int sphereType { -1 };
        int group { -1 };
        bool egg { false };
        int eggRodureN { 0 };
        bool eggDoubleDense { false };
        bool operator==(const MeshKey&) const = default;
    };
    MeshKey m_meshKey;
    // The texture coordinates of the mesh the view has, sent again with it.
    std::vector<float> m_sphereUV;
    // The last presented frame as RGBA, drawing's bottom row first; written
    // in place while only the back end holds it.
    std::shared_ptr<RGBAImage> m_frame;
    const mtl::Texture* m_frameTexture { nullptr };
    int m_framePresents { -1 };
    std::uint64_t m_frameSerial { 0 };
    std::uint64_t m_frameChangedSince { 0 };
    std::vector<FrameBox> m_frameChanges;
};

} // namespace rodozidi
