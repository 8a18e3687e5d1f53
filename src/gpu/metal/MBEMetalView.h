// The Metal back end of the Metal paint engine: owns the device, the queue,
// the shader library, the pipelines, samplers, the four layers, the undo ring,
// the composite, brush and export textures and the vertex and uniform rings,
// and paints brush batches, fills and copies into the layers; composes the
// layers, draws the tile layout with its relief filter, the markers, the
// solid, egg and disc passes, presents, and renders and reads back images.
//
// It is not itself a view of the view tree: the engine places it and shows
// what its metalLayer presents.
#pragma once

#include "gpu/ScreenLayout.h"
#include "gpu/metal/CommandBuffer.h"
#include "gpu/metal/Device.h"
#include "gpu/metal/MBETextureLoader.h"
#include "gpu/metal/MetalLayer.h"
#include "gpu/metal/MetalRecords.h"
#include "gpu/RGBAImage.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace rodozidi {

// What the view reads from the user defaults and the platform at creation.
struct MBEMetalViewSettings {
    bool iPhone { false };    // user default "iPhone"
    bool ultraHigh { false }; // user default "ultraHigh": texture scale 4 instead of 2
    int layerSide { 0 };      // 0: 1024 * texture scale; tests use small layers
    float screenScale { 1 };
    std::shared_ptr<mtl::Device> device; // null: the system default device
    ImageProvider images;     // bundle images by name ("White.png", papers, masks)
};

class MBEMetalView {
public:
    static constexpr int kBrushRingSlots = 10;
    static constexpr int kBrushRingVertices = 100000;
    static constexpr int kLayoutRingSlots = 3;
    static constexpr int kLayoutRingVertices = 5000;
    static constexpr int kUniformRingSlots = 3;
    static constexpr int kSphereVertices = 22500;
    // The largest whole number of stamps (six vertices each) in one slot.
    static constexpr int kBrushBatchChunk = kBrushRingVertices / 6 * 6;

    explicit MBEMetalView(Rect frame, MBEMetalViewSettings settings = {});
    // Drawables point back at the layer this view holds, so it stays put.
    MBEMetalView(const MBEMetalView&) = delete;
    MBEMetalView& operator=(const MBEMetalView&) = delete;

    // --- set-up
    void setFrame(Rect frame, float screenScale);
    Rect frame() const { return m_frame; }
    mtl::MetalLayer& metalLayer() { return m_layer; }
    void makeDevice();
    void makeBuffers();
    void makePipeline();
    void makeRessources();
    std::shared_ptr<mtl::RenderPipelineState> createAPipeleineVertex(const std::string& vertex, const std::string& fragment,
        mtl::PixelFormat format);

    // --- brush state
    void setR(double r, double g, double b, double a);
    void setGlow(bool on);
    void setEraser(bool on);
    // Layers 0 to 3; any other value is refused with a log line.
    void setLayer(int layer);
    void changeBrushTexture(const RGBAImage& image);

    // --- brush batches
    void initDraw() {}
    // n clip-space (x, y) pairs; whole stamps of six corners A, B, C, C, B, D.
    void drawArr(const float* vertices, int n);
    void exitDraw();

    // --- fills
    void clearTile();
    void set0ToClear();
    void set1ToClear();
    void set2ToClear();
    void set3ToR(float r, float g, float b, float a);
    void setBackToR(float r, float g, float b, float a);
    void clearAll();
    void setR(float r, float g, float b, float a, const std::shared_ptr<mtl::Texture>& target);

    // --- copies and undo
    void copyFrom(const std::shared_ptr<mtl::Texture>& from, const std::shared_ptr<mtl::Texture>& to);
    // Layer 0 to 3, undo slot 0 to 4; other values are refused with a log line.
    void copyLayer(int layer, int toBack);
    void copyBack(int slot, int toLayer);
    void createBackup();
    void undo();

    // --- tile layout (one frame: resetLayout, setFilter + pushQuad per tile,
    // exitDraw, setMode, markers, present or weakpresent)
    void resetLayout() { layoutvertexcount = 0; }
    void setFilter(uint32_t filter, float ff, float shift, bool emboss, float embosssensivity, float embossdepth,
        float embosssource, float embossphong, float embossx, float embossy);
    // Corners A, B, C, D as clip-space (x, y) pairs. A layout larger than a
    // ring slot grows that slot.
    void pushQuad(const float* quad);

    // The Metal side of the engine's layouts: every quad with its filter
    // values and the relief, then exitDraw; and the single export tile,
    // added to the layout as it stands.
    void layoutTiles(const std::vector<layout::TileQuad>& quads, const layout::Relief& relief);
    void stageExportTile(int group, const layout::Relief& relief);
    // The engine's marker: the quad and angle from the point, into slot ind
    // (1 and 2 plain handles, 3 and 4 local-symmetry centres); any other ind
    // does nothing.
    void drawDotAt(Point point, int n, int mir, bool faint, int ind, double rodozidiScale,
        const AffineTransform& globalTrafo, double localSymAng);

    // --- presentation
    void present();
    void weakpresent();
    void composeToTileInt();
    void weakpresentInt();
    void setSphere();
    void setMode(int m) { mode = m; }
    void setTranspFlag(bool flag) { transpFlag = flag; }
    // On (the default), composition and mips follow only what the layers
    // wrote since the last frame; off, every frame composes all of them. The
    // bytes are the same either way.
    void setPresentChanges(bool on) { m_presentChanges = on; }
    // The boxes of its target the last screen pass drew (all of it unless it
    // drew changes only).
    const std::vector<mtl::PixelBox>& lastScreenChanges() const { return m_lastScreenChanges; }
    void setBackColor(Color c) { backColor = c; }
    void setBackTextureByName(const std::string& name);

    // --- markers (slots 1 to 4)
    void setMark1(const float* quad);
    void setMark2(const float* quad);
    void setMark3(const float* quad, int n, float rad, float ang, int mir, bool faint);
    void setMark4(const float* quad, int n, float rad, float ang, int mir, bool faint);
    void clearMark1() { showmark1 = false; }
    void clearMark2() { showmark2 = false; }
    void clearMark3() { showmark3 = false; }
    void clearMark4() { showmark4 = false; }

    // --- solid, egg and disc
    // n vertices (x, y, z) and (u, v); a mesh larger than the buffer grows it.
    void drawSphere(const float* xyz, const float* uv, int n);
    void setSphereDataRot(const float* rotation9, float scale, float shiftx, float shifty);
    void sethypData(int family, float a, float b, float c, float d, const std::string& maskName, float scale,
        float shiftx, float shifty);

    // --- image export (images are RGBA in the textures' row order, bottom row
    // first; crops keep the part of the picture that the crop rectangles name)
    RGBAImage fullImage(float unused);
    RGBAImage fullImageThmb();
    RGBAImage fullImageSpecial();
    RGBAImage fullImageSpecialThmb();
    RGBAImage fullImageSpecialEggColor(Color colour);
    RGBAImage fullTile(int exportType, float w, float h);
    // Layers 0 to 2; any other layer is refused with a log line and an empty image.
    RGBAImage fullTile(int exportType, float w, float h, int layer);
    void renderImageTo(const std::shared_ptr<mtl::Texture>& target);
    void renderImageSphereTo(const std::shared_ptr<mtl::Texture>& target);
    void renderImageSphereEggTo(const std::shared_ptr<mtl::Texture>& target, Color colour);
    void renderImageHypTo(const std::shared_ptr<mtl::Texture>& target);
    void renderTile(const std::shared_ptr<mtl::Texture>& source, const std::shared_ptr<mtl::Texture>& target, float w,
        float h);
    void renderTile3(const std::shared_ptr<mtl::Texture>& source, const std::shared_ptr<mtl::Texture>& target);
    static RGBAImage imageWithMTLTexture(const mtl::Texture& texture);
    // x, y, width, height in stored pixels counted from the picture's bottom row.
    static RGBAImage crop(const RGBAImage& image, double x, double y, double width, double height);

    std::shared_ptr<mtl::Texture> layerTexture(int layer) const;
    std::shared_ptr<mtl::Texture> undoTexture(int slot) const;
    int textureScale() const { return m_textureScale; }
    int layerSide() const { return m_layerSide; }
    int brushRingIndex() const { return m_brushRingIndex; }
    int layoutRingIndex() const { return m_layoutRingIndex; }
    int uniformRingIndex() const { return m_uniformRingIndex; }
    // Whole tiles a layout ring slot holds now.
    int layoutCapacity() const;
    int sphereCapacity() const;

    // Scalars of the view.
    float width { 0 }, height { 0 };
    bool iPhone { false };
    int activeLayer { 0 };
    int mode { 0 };
    bool transpFlag { false };
    Color backColor { Color::black() };
    float r { 0 }, g { 0 }, b { 0 }, a { 0 };
    int modif { 0 };
    int cashedvertexcount { 0 };
    int layoutvertexcount { 0 };
    std::array<float, 8> marker1 {}, marker2 {}, marker3 {}, marker4 {};
    bool showmark1 { false }, showmark2 { false }, showmark3 { false }, showmark4 { false };
    std::string hypTexture;
    int act0 { 0 }, act1 { 0 }, act2 { 0 }, act3 { 0 }, act4 { 0 };
    int lastBufferCnt { 0 };
    int sphereVertexCount { 0 };
    FilterUniforms stagedFilterUniforms {};
    std::array<MarkerParams, 4> markerParams {};

    // Metal objects.
    std::shared_ptr<mtl::Device> device;
    std::shared_ptr<mtl::CommandQueue> commandQueue;
    std::shared_ptr<mtl::Library> library;
    std::unique_ptr<MBETextureLoader> textureLoader;

    std::shared_ptr<mtl::RenderPipelineState> pipeline, pipelineSet, pipelineCopy, pipelineCompose, pipelineComposeTransp,
        pipelineFull, pipelineFullFlip, pipelineMarker, pipelineSphere, pipelineSphereEgg, pipelineSphereEggRot,
        pipelineSphereFlip, pipelineSphereFlipEgg, pipelineCorona, pipelineCoronaEgg, pipelineCoronaEggRot,
        pipelineHyperbolic, pipelineHyperbolicFlip;

    std::shared_ptr<mtl::SamplerState> samplerState, samplerStaten, samplerStateNoMipMap, samplerStateClampEdge;

    std::shared_ptr<mtl::Texture> layer0Texture, layer1Texture, layer2Texture, layer3Texture;
    std::shared_ptr<mtl::Texture> undo0Texture, undo1Texture, undo2Texture, undo3Texture, undo4Texture;
    std::shared_ptr<mtl::Texture> renderTexture, brushTexture, backgroundTexture, hypMapTexture;
    std::shared_ptr<mtl::Texture> exportImageTexture, exportImageTextureThmb;

    std::shared_ptr<mtl::Buffer> vertexBufferFull, vertexBufferSquare;
    std::shared_ptr<mtl::Buffer> vertexBufferFullLayout, vertexBufferFullLayout31, vertexBufferFullLayout32,
        vertexBufferFullLayout33;
    std::shared_ptr<mtl::Buffer> vertexBufferMarker, uniformDotBuffer;
    std::array<std::shared_ptr<mtl::Buffer>, kBrushRingSlots> brushRing, colorRing;
    std::array<std::shared_ptr<mtl::Buffer>, kLayoutRingSlots> layoutRing, filterRing;
    std::shared_ptr<mtl::Buffer> sphereVertexBuffer;
    std::array<std::shared_ptr<mtl::Buffer>, kUniformRingSlots> sphereUniformRing, discUniformRing;
    std::shared_ptr<mtl::Buffer> eggBackdropBuffer;

private:
    // Takes what was written to renderTexture since it was last looked at:
    // its mips owe that part, and a write by anyone but the composition
    // spoils the composition as a whole.
    void takeCompositionWrites(bool byComposition);

    bool m_presentChanges { true };
    struct Composed {
        const mtl::RenderPipelineState* pipeline { nullptr };
        std::array<const mtl::Texture*, 4> layers {};
        bool valid { false };
    } m_composed;
    mtl::CellMask m_mipsOwed;
    std::vector<uint8_t> m_screenInputs;
    std::vector<mtl::PixelBox> m_lastScreenChanges;
    static constexpr int kTexelBlock = 16;
    std::vector<uint8_t> m_screenTexels, m_screenTexelsKept;
    const mtl::Texture* m_screenTarget { nullptr };

    static mtl::RenderPassDescriptor singlePass(std::shared_ptr<mtl::Texture> target, mtl::LoadAction load,
        mtl::ClearColor clear);
    // An export pass into target, cleared to the screen colour with clearAlpha;
    // waits for the GPU. Draws nothing without a target.
    void exportPass(const std::shared_ptr<mtl::Texture>& target, double clearAlpha,
        const std::function<void(mtl::RenderCommandEncoder&)>& draw);
    // Copies this frame's filter uniforms into the current layout slot.
    const std::shared_ptr<mtl::Buffer>& stageFilterSlot();
    // The tile quads in turn through the filter pipeline, one export pass.
    void drawExportTiles(const std::shared_ptr<mtl::Texture>& source, const std::shared_ptr<mtl::Texture>& target,
        std::initializer_list<std::shared_ptr<mtl::Buffer>> quads);
    void setMarker(int slot, const float* quad, const MarkerParams& params);
    void drawBall(mtl::RenderCommandEncoder& encoder, bool egg, bool rotated, bool flip,
        const std::shared_ptr<mtl::Buffer>& sphereUniforms, const std::shared_ptr<mtl::Buffer>& filterSlot);
    // The screen pass's steps: the tiles of the plane view, the four marker
    // slots, the solid or egg with its corona, the disc (also the export
    // pass's, with its own pipeline).
    void encodeScreenTiles(mtl::RenderCommandEncoder& encoder, const std::shared_ptr<mtl::Buffer>& filterSlot);
    // The paper the tiles multiply by; none when it is white all over, which
    // multiplies every colour by exactly 1.
    std::shared_ptr<mtl::Texture> tilePaper() const;
    struct PaperCheck {
        std::weak_ptr<const mtl::Texture> paper;
        uint64_t version { 0 };
        bool white { false };
    };
    mutable PaperCheck m_paperCheck;
    // Regenerates the mips the composition owes; returns the part of it
    // written since the last screen pass.
    mtl::CellMask settleCompositionMips();
    // Everything the screen pass reads but the composition's texels, as
    // bytes: equal bytes and the same target, and only what the composition
    // changed needs drawing again.
    std::vector<uint8_t> screenInputs() const;
    std::vector<layout::TileMap> screenTiles(int width, int height) const;
    // The screen pixels that may show a change of the composition's texels.
    layout::DamageGrid screenDamage(const std::vector<mtl::PixelBox>& changed, const std::vector<layout::TileMap>& tiles,
        int width, int height) const;
    // The texels of the composition's changed cells that differ from what
    // the screen last read, in blocks; they become what it read. After a
    // whole screen pass the screen read everything (forgetScreenTexels), and
    // a changed cell counts whole once.
    std::vector<mtl::PixelBox> changedTexels(const mtl::CellMask& composed);
    void forgetScreenTexels();
    // The whole screen pass, or the boxes of damage only (tiles and markers).
    void encodeScreen(mtl::RenderCommandEncoder& encoder, const std::shared_ptr<mtl::Buffer>& filterSlot);
    void encodeChanges(mtl::RenderCommandEncoder& encoder, const std::shared_ptr<mtl::Buffer>& filterSlot,
        const layout::DamageGrid& damage);
    void encodeMarkers(mtl::RenderCommandEncoder& encoder);
    void encodeSolid(mtl::RenderCommandEncoder& encoder, const std::shared_ptr<mtl::Buffer>& filterSlot);
    // The glow around the ball or egg; the egg's reads the backdrop colour
    // staged into eggBackdropBuffer.
    void encodeCorona(mtl::RenderCommandEncoder& encoder, const std::shared_ptr<mtl::RenderPipelineState>& pipe,
        const std::shared_ptr<mtl::Buffer>& uniforms, bool egg);
    void stageEggBackdrop(const std::array<float, 4>& colour, int32_t modifier);
    void encodeDisc(mtl::RenderCommandEncoder& encoder, const std::shared_ptr<mtl::RenderPipelineState>& pipe,
        const std::shared_ptr<mtl::Buffer>& uniforms);
    void advanceLayoutRing() { m_layoutRingIndex = (m_layoutRingIndex + 1) % kLayoutRingSlots; }
    void advanceUniformRing() { m_uniformRingIndex = (m_uniformRingIndex + 1) % kUniformRingSlots; }
    RGBAImage tileImage(const std::shared_ptr<mtl::Texture>& source, int exportType, float w, float h);
    void appendVertices(const float* vertices, int count, int cornerBase);
    void drawPendingBatch(bool wait);
    void advanceBrushRing() { m_brushRingIndex = (m_brushRingIndex + 1) % kBrushRingSlots; }

    MBEMetalViewSettings m_settings;
    Rect m_frame;
    mtl::MetalLayer m_layer;
    int m_textureScale { 2 };
    int m_layerSide { 2048 };
    int m_brushRingIndex { 0 };
    int m_layoutRingIndex { 0 };
    int m_uniformRingIndex { 0 };
};

} // namespace rodozidi
