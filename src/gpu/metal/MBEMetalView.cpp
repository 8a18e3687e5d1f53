/*
 * Builds the GPU objects of a layered drawing view, batches brush stamps, fills and copies the
 * drawing layers and keeps a five-step undo history. Stroke vertices go from drawArr through
 * appendVertices into the current slot of a buffer ring, and drawPendingBatch draws that slot into
 * the active layer. Batched vertices are not in the layer yet, so exitDraw belongs before work
 * that fills, copies or switches layers. Draws, fills and copies all go through one command queue,
 * whose order lets most of them be committed without waiting.
 */
#include "gpu/metal/MBEMetalView.h"

#include "gpu/metal/Buffer.h"
#include "platform/core/Log.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cmath>
#include <cstring>

namespace rodozidi {

using namespace mtl;

namespace {

// Format of the drawing layers and undo slots. A pipeline that renders into one of them has to be
// created with this format, as makePipeline does with L.
constexpr PixelFormat kLayerPixelFormat = PixelFormat::RGBA8Unorm;

// Full-screen quad: position (x, y), texture coordinate (u, v).
constexpr float kFullQuad[6][4] = {
    { -1, 1, 0, 1 }, { -1, -1, 0, 0 }, { 1, -1, 1, 0 }, { -1, 1, 0, 1 }, { 1, 1, 1, 1 }, { 1, -1, 1, 0 },
};

// Texture coordinate of vertex i of a drawArr call: entry i mod 6.
constexpr float kCorners[6][2] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 0, 1 }, { 1, 0 }, { 1, 1 } };

// Squeezes the quad horizontally without cropping the picture: only the corners at x = 1 move, and
// their u stays 1. With squareRight 0.5 the quad spans x from -1 to 0.5, three quarters of the
// target's width, and still shows the whole texture.
std::shared_ptr<Buffer> quadBuffer(Device& device, float squareRight)
{
    QuadVertex v[6] {};
    for (int i = 0; i < 6; ++i) {
        v[i].position[0] = kFullQuad[i][0] == 1 ? squareRight : kFullQuad[i][0];
        v[i].position[1] = kFullQuad[i][1];
        v[i].position[2] = 0;
        v[i].position[3] = 1;
        v[i].texCoord[0] = kFullQuad[i][2];
        v[i].texCoord[1] = kFullQuad[i][3];
    }
    return device.newBuffer(v, sizeof v);
}

// Same corners as quadBuffer in the TileVertex layout, with filter, shift and ff at their starting
// values.
std::shared_ptr<Buffer> tileQuadBuffer(Device& device)
{
    TileVertex v[6] {};
    for (int i = 0; i < 6; ++i) {
        v[i].position[0] = kFullQuad[i][0];
        v[i].position[1] = kFullQuad[i][1];
        v[i].position[2] = 0;
        v[i].position[3] = 1;
        v[i].texCoord[0] = kFullQuad[i][2];
        v[i].texCoord[1] = kFullQuad[i][3];
        v[i].filter = 1;
        v[i].shift = 0;
        v[i].ff = 1;
    }
    return device.newBuffer(v, sizeof v);
}

} // namespace

// The order of the steps matters: buffers need the device, pipelines need the library, and
// makeRessources needs the command queue as well as width and height, from which it sizes the
// export texture.
MBEMetalView::MBEMetalView(Rect frame, MBEMetalViewSettings settings)
    : m_settings(std::move(settings))
{
    width = static_cast<float>(frame.size.width);
    height = static_cast<float>(frame.size.height);
    iPhone = m_settings.iPhone;
    makeDevice();
    makeBuffers();
    makePipeline();
    makeRessources();
    showmark1 = showmark2 = showmark3 = showmark4 = false;
    transpFlag = false;
    hypTexture.clear();
    backColor = Color::black();
    setFrame(frame, m_settings.screenScale);
}

// Changes only the stored frame and the layer's drawable size in pixels; width, height and the
// export texture keep the values of construction. A 1024 x 768 frame at scale 2 gives a drawable
// of 2048 x 1536, and fractions round to the nearest pixel.
void MBEMetalView::setFrame(Rect frame, float screenScale)
{
    m_frame = frame;
    m_layer.setDrawableSize({ static_cast<int>(std::lround(frame.width() * screenScale)),
        static_cast<int>(std::lround(frame.height() * screenScale)) });
}

// A device given in the settings takes precedence over the system default. The queue and library
// come from that same device, and makeBuffers and makePipeline go on to use it.
void MBEMetalView::makeDevice()
{
    device = m_settings.device ? m_settings.device : Device::systemDefaultDevice();
    m_layer.device = device;
    m_layer.pixelFormat = PixelFormat::BGRA8Unorm;
    commandQueue = device->newCommandQueue();
    library = device->newDefaultLibrary();
}

void MBEMetalView::makeBuffers()
{
    Device& d = *device;
    vertexBufferFull = quadBuffer(d, 1.0f);
    vertexBufferSquare = quadBuffer(d, 0.5f);
    vertexBufferFullLayout = tileQuadBuffer(d);
    vertexBufferFullLayout31 = tileQuadBuffer(d);
    vertexBufferFullLayout32 = tileQuadBuffer(d);
    vertexBufferFullLayout33 = tileQuadBuffer(d);
    // Room for four markers of two triangles each, matched by four MarkerParams in the buffer
    // below.
    vertexBufferMarker = d.newBuffer(4 * 6 * sizeof(QuadVertex));
    uniformDotBuffer = d.newBuffer(4 * sizeof(MarkerParams));
    // Vertex and colour slots are made in pairs because both rings are addressed by
    // m_brushRingIndex.
    for (int i = 0; i < kBrushRingSlots; ++i) {
        brushRing[static_cast<size_t>(i)] = d.newBuffer(static_cast<size_t>(kBrushRingVertices) * sizeof(BrushVertex));
        colorRing[static_cast<size_t>(i)] = d.newBuffer(sizeof(ColorUniforms));
    }
    for (int i = 0; i < kLayoutRingSlots; ++i) {
        layoutRing[static_cast<size_t>(i)] = d.newBuffer(static_cast<size_t>(kLayoutRingVertices) * sizeof(TileVertex));
        filterRing[static_cast<size_t>(i)] = d.newBuffer(sizeof(FilterUniforms));
    }
    sphereVertexBuffer = d.newBuffer(static_cast<size_t>(kSphereVertices) * sizeof(SphereVertex));
    for (int i = 0; i < kUniformRingSlots; ++i) {
        sphereUniformRing[static_cast<size_t>(i)] = d.newBuffer(sizeof(SphereUniforms));
        discUniformRing[static_cast<size_t>(i)] = d.newBuffer(sizeof(HypUniforms));
    }
    eggBackdropBuffer = d.newBuffer(sizeof(ColorUniforms));
    // Writes into every slot of sphereUniformRing, so it has to follow the loop that creates them.
    setSphere();
    cashedvertexcount = 0;
}

// Resets the sphere to an unrotated, unshifted view at scale 0.8. Every ring slot gets the same
// values, so whichever slot a draw uses next starts from this state; fields not set here are zero.
// Slots not created yet are skipped.
void MBEMetalView::setSphere()
{
    SphereUniforms u {};
    u.column0[0] = 1;
    u.column1[1] = 1;
    u.column2[2] = 1;
    u.shiftx = 0;
    u.shifty = 0;
    u.scale = 0.8f;
    for (auto& slot : sphereUniformRing)
        if (slot) std::memcpy(slot->contents(), &u, sizeof u);
}

// Returns null when the state cannot be made and logs both function names. The drawing methods
// test their pipeline before encoding, so a missing one leaves a pass without a draw rather than a
// crash. The fragment name doubles as the label.
std::shared_ptr<RenderPipelineState> MBEMetalView::createAPipeleineVertex(const std::string& vertex,
    const std::string& fragment, PixelFormat format)
{
    RenderPipelineDescriptor d;
    d.vertexFunction = library ? library->newFunction(vertex) : nullptr;
    d.fragmentFunction = library ? library->newFunction(fragment) : nullptr;
    d.colorAttachments[0].pixelFormat = format;
    d.label = fragment;
    std::string error;
    auto state = device->newRenderPipelineState(d, &error);
    if (!state)
        logError("Error occurred when creating render pipeline state: %s (%s, %s)", error.c_str(), vertex.c_str(),
            fragment.c_str());
    return state;
}

// The first three states render into layers and undo slots and are built for their RGBA format;
// the rest are built for BGRA, the format makeDevice gives the view's layer. Moving a pass to a
// target of the other format means creating another state for it.
void MBEMetalView::makePipeline()
{
    const PixelFormat L = kLayerPixelFormat, B = PixelFormat::BGRA8Unorm;
    pipeline = createAPipeleineVertex("vertex_brush", "fragment_brush", L);
    pipelineSet = createAPipeleineVertex("vertex_tile", "fragment_clear", L);
    pipelineCopy = createAPipeleineVertex("vertex_tile", "fragment_tile", L);
    pipelineCompose = createAPipeleineVertex("vertex_tile", "fragment_compose", B);
    pipelineComposeTransp = createAPipeleineVertex("vertex_tile", "fragment_compose_transp", B);
    pipelineFull = createAPipeleineVertex("vertex_layout", "fragment_layout1", B);
    pipelineFullFlip = createAPipeleineVertex("vertex_layout", "fragment_layout1flip", B);
    pipelineMarker = createAPipeleineVertex("vertex_marker", "fragment_marker", B);
    pipelineSphere = createAPipeleineVertex("vertex_sphere", "fragment_sphere", B);
    pipelineSphereEgg = createAPipeleineVertex("vertex_sphere_egg", "fragment_sphere", B);
    pipelineSphereEggRot = createAPipeleineVertex("vertex_sphere_egg_rot", "fragment_sphere", B);
    pipelineSphereFlip = createAPipeleineVertex("vertex_sphere", "fragment_sphere_flip", B);
    pipelineSphereFlipEgg = createAPipeleineVertex("vertex_sphere_egg", "fragment_sphere_flip", B);
    pipelineCorona = createAPipeleineVertex("vertex_tile", "fragment_corona", B);
    pipelineCoronaEgg = createAPipeleineVertex("vertex_tile", "fragment_corona_egg", B);
    pipelineCoronaEggRot = createAPipeleineVertex("vertex_tile", "fragment_corona_egg_rot", B);
    pipelineHyperbolic = createAPipeleineVertex("vertex_tile", "fragment_hyperbolic", B);
    pipelineHyperbolicFlip = createAPipeleineVertex("vertex_tile", "fragment_hyperbolic_flip", B);
}

void MBEMetalView::makeRessources()
{
    m_textureScale = m_settings.ultraHigh ? 4 : 2;
    // A positive layerSide in the settings wins; otherwise the side is 2048, or 4096 with
    // ultraHigh. At four bytes per texel one such texture takes 16 MiB or 64 MiB, and nine of them
    // are made below for layers and undo slots, so doubling the side quadruples the memory.
    m_layerSide = m_settings.layerSide > 0 ? m_settings.layerSide : 1024 * m_textureScale;
    textureLoader = std::make_unique<MBETextureLoader>(m_settings.images);
    MBETextureLoader& t = *textureLoader;
    const int S = m_layerSide;
    layer0Texture = t.textureWithRGBWidth(S, S, false, commandQueue, kLayerPixelFormat);
    layer1Texture = t.textureWithRGBWidth(S, S, false, commandQueue, kLayerPixelFormat);
    layer2Texture = t.textureWithRGBWidth(S, S, false, commandQueue, kLayerPixelFormat);
    layer3Texture = t.textureWithRGBWidth(S, S, false, commandQueue, kLayerPixelFormat);
    undo0Texture = t.textureWithRGBWidth(S, S, false, commandQueue, kLayerPixelFormat);
    undo1Texture = t.textureWithRGBWidth(S, S, false, commandQueue, kLayerPixelFormat);
    undo2Texture = t.textureWithRGBWidth(S, S, false, commandQueue, kLayerPixelFormat);
    undo3Texture = t.textureWithRGBWidth(S, S, false, commandQueue, kLayerPixelFormat);
    undo4Texture = t.textureWithRGBWidth(S, S, false, commandQueue, kLayerPixelFormat);
    renderTexture = t.textureWithWidth(S, S, true, commandQueue);
    // Strokes and their symmetric copies reach every part of the drawing
    // layers and the composition; the undo slots keep their 4 KB pages, so
    // that a copy of a few drawn rows stays small.
    for (const auto& drawn : { layer0Texture, layer1Texture, layer2Texture, layer3Texture, renderTexture })
        if (drawn) drawn->useHugePages();
    // In use until changeBrushTexture replaces it with an image.
    brushTexture = t.textureWithWidth(800, 800, true, commandQueue);
    backgroundTexture = t.texture2DWithImageNamed("White.png", false, commandQueue);
    // An empty frame would give a side of 0, so each side is raised to at least 1 texel. A 1024 x
    // 768 frame gives 4096 x 3072.
    const int exportW = static_cast<int>(4 * width), exportH = static_cast<int>(4 * height);
    exportImageTexture = t.textureWithWidth(exportW > 0 ? exportW : 1, exportH > 0 ? exportH : 1, true, commandQueue);
    exportImageTextureThmb = t.textureWithWidth(512, 384, true, commandQueue);

    auto sampler = [&](SamplerAddressMode address, SamplerMinMagFilter filter, SamplerMipFilter mip, const char* label) {
        SamplerDescriptor d;
        d.sAddressMode = d.tAddressMode = address;
        d.minFilter = d.magFilter = filter;
        d.mipFilter = mip;
        d.label = label;
        return device->newSamplerState(d);
    };
    using A = SamplerAddressMode;
    using F = SamplerMinMagFilter;
    using M = SamplerMipFilter;
    samplerState = sampler(A::Repeat, F::Linear, M::Linear, "samplerState");
    // Nearest applies within a mip level only; two neighbouring levels are still blended linearly.
    samplerStaten = sampler(A::Repeat, F::Nearest, M::Linear, "samplerStaten");
    samplerStateNoMipMap = sampler(A::Repeat, F::Linear, M::NotMipmapped, "samplerStateNoMipMap");
    samplerStateClampEdge = sampler(A::ClampToEdge, F::Linear, M::Linear, "samplerStateClampEdge");
}

// Returns a shared reference, so a caller's texture stays alive even if the member is reassigned
// meanwhile. Any other index gives null, which copyFrom and the fill take as nothing to do.
std::shared_ptr<Texture> MBEMetalView::layerTexture(int layer) const
{
    switch (layer) {
    case 0: return layer0Texture;
    case 1: return layer1Texture;
    case 2: return layer2Texture;
    case 3: return layer3Texture;
    default: return nullptr;
    }
}

// Looks the slot up by its present name. Since createBackup and undo pass textures between the
// names, a slot number means an age, 0 being the newest, and not a fixed texture.
std::shared_ptr<Texture> MBEMetalView::undoTexture(int slot) const
{
    switch (slot) {
    case 0: return undo0Texture;
    case 1: return undo1Texture;
    case 2: return undo2Texture;
    case 3: return undo3Texture;
    case 4: return undo4Texture;
    default: return nullptr;
    }
}

// --- brush state

void MBEMetalView::setR(double pr, double pg, double pb, double pa)
{
    r = static_cast<float>(pr);
    g = static_cast<float>(pg);
    b = static_cast<float>(pb);
    a = static_cast<float>(pa);
}

// Glow is bit 0 of modif and the eraser bit 1, so each setter leaves the other alone: with both on
// modif is 3, and turning glow off leaves 2. Like the colour, the value is copied into each vertex
// as it is appended.
void MBEMetalView::setGlow(bool on) { modif = on ? (modif | 1) : (modif & ~1); }

void MBEMetalView::setEraser(bool on) { modif = on ? (modif | 2) : (modif & ~2); }

// A batch goes to the layer that is active when it is drawn, not when its stamps were added, so
// call exitDraw before switching in order to keep a stroke on its own layer.
void MBEMetalView::setLayer(int layer)
{
    if (layer < 0 || layer > 3) {
        logWarning("setLayer: layer %d is not 0 to 3; layer %d stays active", layer, activeLayer);
        return;
    }
    activeLayer = layer;
}

// The new brush also applies to stamps still waiting in the batch, because the texture is bound
// when the batch is drawn. An image that yields no texture changes nothing.
void MBEMetalView::changeBrushTexture(const RGBAImage& image)
{
    auto texture = textureLoader->texture2DWithUIImage(image, true, commandQueue);
    if (!texture) {
        logWarning("changeBrushTexture: unusable %dx%d image; the previous brush stays", image.width, image.height);
        return;
    }
    brushTexture = texture;
}

// --- brush batches

void MBEMetalView::appendVertices(const float* vertices, int count, int cornerBase)
{
    uint8_t* slot = brushRing[static_cast<size_t>(m_brushRingIndex)]->bytes();
    uint8_t* out = slot + static_cast<size_t>(cashedvertexcount) * sizeof(BrushVertex);
    int corner = cornerBase % 6;
#if defined(__SSE2__)
    // Each record as four 16-byte stores straight into the slot (the reserved
    // bytes become zero): the stamps of a call share colour and modifier.
    static_assert(offsetof(BrushVertex, texCoord) == 16 && offsetof(BrushVertex, color) == 32
        && offsetof(BrushVertex, modif) == 48 && sizeof(BrushVertex) == 64);
    const __m128 colour = _mm_setr_ps(r, g, b, a);
    // Puts modif in the lowest four bytes and zeroes the other twelve, which gives the reserved
    // bytes their value.
    const __m128i modifier = _mm_cvtsi32_si128(modif);
    for (int i = 0; i < count; ++i, out += sizeof(BrushVertex)) {
        const __m128 position = _mm_setr_ps(vertices[2 * i], vertices[2 * i + 1], 0.0f, 1.0f);
        const __m128 texCoord = _mm_setr_ps(kCorners[corner][0], kCorners[corner][1], 0.0f, 0.0f);
        _mm_storeu_ps(reinterpret_cast<float*>(out), position);
        _mm_storeu_ps(reinterpret_cast<float*>(out + 16), texCoord);
        _mm_storeu_ps(reinterpret_cast<float*>(out + 32), colour);
        // This store fills bytes 48 to 63, the end of the 64-byte record, and so never reaches
        // into the next one. The unaligned store forms ask nothing of the slot's address.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 48), modifier);
        corner = corner == 5 ? 0 : corner + 1;
    }
#else
    // Writes field by field at the struct's own offsets; the padding between fields is not touched
    // here.
    const float colour[4] = { r, g, b, a };
    const int32_t modifier = modif;
    for (int i = 0; i < count; ++i, out += sizeof(BrushVertex)) {
        const float position[4] = { vertices[2 * i], vertices[2 * i + 1], 0, 1 };
        std::memcpy(out + offsetof(BrushVertex, position), position, sizeof position);
        std::memcpy(out + offsetof(BrushVertex, texCoord), kCorners[corner], 2 * sizeof(float));
        std::memcpy(out + offsetof(BrushVertex, color), colour, sizeof colour);
        std::memcpy(out + offsetof(BrushVertex, modif), &modifier, sizeof modifier);
        corner = corner == 5 ? 0 : corner + 1;
    }
#endif
    cashedvertexcount += count;
}

// Takes n points as 2 * n floats in clip space, six per stamp. Texture corners restart at 0 with
// each call, and the batch is drawn as a plain triangle list, so n should be a multiple of 6 to
// keep corners and triangles in step for this call and the next.
void MBEMetalView::drawArr(const float* vertices, int n)
{
    if (n == 0) return;
    if (n < 0 || !vertices) {
        logWarning("drawArr: refused %d vertices%s", n, vertices ? "" : " without data");
        return;
    }
    // A full slot is drawn while the next one fills (Device::runsCommandsAhead).
    if (n > kBrushRingVertices - cashedvertexcount) drawPendingBatch(false);
    if (n <= kBrushRingVertices) {
        appendVertices(vertices, n, 0);
        return;
    }
    // More than one slot holds: whole stamps per batch, one batch per slot.
    for (int done = 0; done < n;) {
        const int chunk = std::min(n - done, kBrushBatchChunk);
        if (cashedvertexcount > 0) drawPendingBatch(false);
        appendVertices(vertices + 2 * static_cast<size_t>(done), chunk, done);
        done += chunk;
    }
}

// Ends a stroke: on return the remaining stamps are in the layer. Even with an empty batch a
// command buffer is committed and waited for, and batches committed earlier on the queue run
// before it.
void MBEMetalView::exitDraw() { drawPendingBatch(true); }

// Draws the filled part of the current slot into the active layer, then starts an empty batch in
// the next slot. With wait false the caller can go on generating stamps while this batch is drawn.
void MBEMetalView::drawPendingBatch(bool wait)
{
    auto target = layerTexture(activeLayer);
    // The first stamps on a cleared layer: its pages are mapped behind
    // them, so that the stroke's next frames do not each stop to zero the
    // 2 MB pages their copies first reach.
    if (target && cashedvertexcount > 0 && target->knownZero()) Texture::prefault(target);
    auto commands = commandQueue->commandBuffer();
    // Load keeps the strokes already in the layer; the clear colour passed along has no effect
    // with it.
    const RenderPassDescriptor pass = singlePass(target, LoadAction::Load, { 0, 0, 0, 1 });
    auto encoder = target ? commands->renderCommandEncoder(pass) : nullptr;
    if (encoder) {
        if (pipeline) {
            encoder->setRenderPipelineState(pipeline);
            encoder->setFragmentTexture(brushTexture, 0);
            encoder->setFragmentSamplerState(samplerState, 0);
            encoder->setVertexBuffer(brushRing[static_cast<size_t>(m_brushRingIndex)], 0, 0);
            encoder->drawPrimitives(PrimitiveType::Triangle, 0, static_cast<uint32_t>(cashedvertexcount));
        }
        encoder->endEncoding();
    }
    // The draw just encoded reads its vertices from this slot, so new ones have to go into
    // another. Resetting the count at the end goes with this step: the next append starts at the
    // new slot's first record.
    advanceBrushRing();
    commands->addCompletedHandler([](CommandBuffer&) {});
    // Unless waited for, the batch is drawn while the next one is generated;
    // whatever reads the layer or refills the slot waits for it (DeviceUse.h).
    if (wait) commands->commitAndWait();
    else commands->commit();
    cashedvertexcount = 0;
}

// --- fills

void MBEMetalView::setR(float pr, float pg, float pb, float pa, const std::shared_ptr<Texture>& target)
{
    if (!target) return;
    auto commands = commandQueue->commandBuffer();
    // The quad covers the full target, so loading the old contents would be wasted work.
    const RenderPassDescriptor pass = singlePass(target, LoadAction::DontCare, { pr, pg, pb, pa });
    ColorUniforms u {};
    u.color[0] = pr * pa;
    u.color[1] = pg * pa;
    u.color[2] = pb * pa;
    u.color[3] = pa;
    u.modifier = modif;
    const auto& slot = colorRing[static_cast<size_t>(m_brushRingIndex)];
    std::memcpy(slot->contents(), &u, sizeof u);
    if (auto encoder = commands->renderCommandEncoder(pass)) {
        if (pipelineSet) {
            encoder->setRenderPipelineState(pipelineSet);
            encoder->setVertexBuffer(vertexBufferFull, 0, 0);
            encoder->setFragmentBuffer(slot, 0, 0);
            encoder->drawPrimitives(PrimitiveType::Triangle, 0, 6);
        }
        encoder->endEncoding();
    }
    advanceBrushRing();
    commands->commitAndWait();
}

// Empties the three drawing layers to transparent; the background in layer 3 and the undo slots
// stay.
void MBEMetalView::clearTile()
{
    setR(0, 0, 0, 0, layer0Texture);
    setR(0, 0, 0, 0, layer1Texture);
    setR(0, 0, 0, 0, layer2Texture);
}

void MBEMetalView::set0ToClear() { setR(0, 0, 0, 0, layer0Texture); }
void MBEMetalView::set1ToClear() { setR(0, 0, 0, 0, layer1Texture); }
void MBEMetalView::set2ToClear() { setR(0, 0, 0, 0, layer2Texture); }
void MBEMetalView::set3ToR(float pr, float pg, float pb, float pa) { setR(pr, pg, pb, pa, layer3Texture); }
void MBEMetalView::setBackToR(float pr, float pg, float pb, float pa) { setR(pr, pg, pb, pa, layer3Texture); }

// Layer 3 becomes opaque black, as the backdrop under the others, while layers 0 to 2 and all undo
// slots become transparent.
void MBEMetalView::clearAll()
{
    setR(0, 0, 0, 1, layer3Texture);
    setR(0, 0, 0, 0, layer2Texture);
    setR(0, 0, 0, 0, layer1Texture);
    setR(0, 0, 0, 0, layer0Texture);
    setR(0, 0, 0, 0, undo4Texture);
    setR(0, 0, 0, 0, undo3Texture);
    setR(0, 0, 0, 0, undo2Texture);
    setR(0, 0, 0, 0, undo1Texture);
    setR(0, 0, 0, 0, undo0Texture);
    // The next backup's slot: its pages in place before it is copied into.
    Texture::prefault(undo4Texture);
}

// --- copies and undo

void MBEMetalView::copyFrom(const std::shared_ptr<Texture>& from, const std::shared_ptr<Texture>& to)
{
    if (!from || !to || from == to) return;
    auto commands = commandQueue->commandBuffer();
    const RenderPassDescriptor pass = singlePass(to, LoadAction::Clear, { r, g, b, a });
    if (auto encoder = commands->renderCommandEncoder(pass)) {
        if (pipelineCopy) {
            encoder->setRenderPipelineState(pipelineCopy);
            encoder->setVertexBuffer(vertexBufferFull, 0, 0);
            encoder->setFragmentBuffer(colorRing[static_cast<size_t>(m_brushRingIndex)], 0, 0);
            encoder->setFragmentTexture(from, 0);
            encoder->setFragmentSamplerState(samplerState, 0);
            encoder->drawPrimitives(PrimitiveType::Triangle, 0, 6);
        }
        encoder->endEncoding();
    }
    // Not waited for: later work on the same queue runs after it.
    commands->commit();
}

// Overwrites the undo slot without shifting the others or the act fields; createBackup does that
// before it calls here.
void MBEMetalView::copyLayer(int layer, int toBack)
{
    if (layer < 0 || layer > 3 || toBack < 0 || toBack > 4) {
        logWarning("copyLayer:toBack: refused layer %d, undo slot %d", layer, toBack);
        return;
    }
    copyFrom(layerTexture(layer), undoTexture(toBack));
}

// Leaves the slot as it is, so the same state can be restored again.
void MBEMetalView::copyBack(int slot, int toLayer)
{
    if (slot < 0 || slot > 4 || toLayer < 0 || toLayer > 3) {
        logWarning("copyBack:toLayer: refused undo slot %d, layer %d", slot, toLayer);
        return;
    }
    copyFrom(undoTexture(slot), layerTexture(toLayer));
}

// Saves the active layer as the newest undo step and drops the oldest. With textures T0 to T4 in
// slots 0 to 4, the slots afterwards hold T4, T0, T1, T2, T3, and T4 then receives the layer.
// Stamps still batched would be missing from the copy, so it needs exitDraw first.
void MBEMetalView::createBackup()
{
    // Each slot takes the one before it by name, the same bytes as copying
    // it over, without moving four layers' worth of texels; the oldest
    // slot's texture takes the layer.
    std::shared_ptr<Texture> oldest = std::move(undo4Texture);
    // Goes from the oldest slot to the newest: each move empties its source, which the next line
    // fills again. The other direction would push one texture through every slot and lose the
    // rest.
    undo4Texture = std::move(undo3Texture);
    undo3Texture = std::move(undo2Texture);
    undo2Texture = std::move(undo1Texture);
    undo1Texture = std::move(undo0Texture);
    undo0Texture = std::move(oldest);
    copyLayer(activeLayer, 0);
    if (undo4Texture->knownZero()) Texture::prefault(undo4Texture);
    // Entry i names the layer that slot i was copied from, so these shift in the same order as the
    // textures.
    act4 = act3;
    act3 = act2;
    act2 = act1;
    act1 = act0;
    act0 = activeLayer;
}

// Restores the newest step into the layer it came from, which need not be the active one, and
// moves the older steps up. With T0 to T4 in the slots, they afterwards hold T1, T2, T3, T4, T0.
void MBEMetalView::undo()
{
    copyBack(0, act0);
    // The slots move up by name; the last keeps its bytes in the texture
    // the first slot let go.
    std::shared_ptr<Texture> first = std::move(undo0Texture);
    undo0Texture = std::move(undo1Texture);
    undo1Texture = std::move(undo2Texture);
    undo2Texture = std::move(undo3Texture);
    undo3Texture = std::move(undo4Texture);
    undo4Texture = std::move(first);
    // Gives the recycled texture the oldest step's bytes, so slots 3 and 4 are equal. It has to
    // come after copyBack has read that texture; the queue's order sees to this without a wait.
    copyFrom(undo3Texture, undo4Texture);
    // act4 keeps its value, which matches the repeated last slot: 2, 1, 0, 0, 3 becomes 1, 0, 0,
    // 3, 3. Further undos past the last step therefore restore the oldest state to its own layer
    // again.
    act0 = act1;
    act1 = act2;
    act2 = act3;
    act3 = act4;
}

} // namespace rodozidi
