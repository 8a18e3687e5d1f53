// The Metal view's composition, tile layout, markers, solid, egg and disc
// passes, presentation and image export.
#include "gpu/ScreenLayout.h"
#include "gpu/metal/Buffer.h"
#include "gpu/metal/MBEMetalView.h"
#include "gpu/metal/Texture.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rodozidi {

using namespace mtl;

namespace {

// Corner order of a tile or marker quad's six vertices: A, B, C, B, C, D.
constexpr int kQuadCorners[6] = { 0, 1, 2, 1, 2, 3 };
// Texture corner for each quad corner, looked up through kQuadCorners: A (0, 0), B (1, 0), C (0,
// 1), D (1, 1). The six vertices form the triangles A B C and B C D, which share the edge B C.
constexpr float kCornerTex[4][2] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };
constexpr ClearColor kScreenClear { 0.05, 0.05, 0.05, 1 };

// Copies the first `keep` bytes of a buffer into a new, larger one.
std::shared_ptr<Buffer> grown(Device& device, const std::shared_ptr<Buffer>& old, size_t length, size_t keep)
{
    // The caller asks for at least `keep` bytes. Clamping the copy to the old length keeps the
    // read inside the old buffer. Bytes after the copied part are for the caller to fill.
    auto buffer = device.newBuffer(length);
    if (old && keep > 0) std::memcpy(buffer->contents(), old->contents(), std::min(keep, old->length()));
    return buffer;
}

} // namespace

int MBEMetalView::layoutCapacity() const
{
    // Integer division drops a tile that does not fit whole: room for 5000 vertices gives 833
    // tiles, which use 4998. Slots grow one by one, so the answer can change when the ring
    // advances.
    return static_cast<int>(layoutRing[static_cast<size_t>(m_layoutRingIndex)]->length() / sizeof(TileVertex) / 6);
}

int MBEMetalView::sphereCapacity() const { return static_cast<int>(sphereVertexBuffer->length() / sizeof(SphereVertex)); }

// Every pass stores its result, because later passes and read-backs use it. The clear colour only
// matters with LoadAction::Clear.
RenderPassDescriptor MBEMetalView::singlePass(std::shared_ptr<Texture> target, LoadAction load, ClearColor clear)
{
    RenderPassDescriptor pass;
    auto& attachment = pass.colorAttachments[0];
    attachment.texture = std::move(target);
    attachment.loadAction = load;
    attachment.storeAction = StoreAction::Store;
    attachment.clearColor = clear;
    return pass;
}

void MBEMetalView::exportPass(const std::shared_ptr<Texture>& target, double clearAlpha,
    const std::function<void(RenderCommandEncoder&)>& draw)
{
    auto commands = commandQueue->commandBuffer();
    const RenderPassDescriptor pass = singlePass(target, LoadAction::Clear,
        { kScreenClear.red, kScreenClear.green, kScreenClear.blue, clearAlpha });
    // A null target gives no encoder, so draw is not called; the empty command buffer is still
    // committed and waited for.
    if (auto encoder = target ? commands->renderCommandEncoder(pass) : nullptr) {
        draw(*encoder);
        encoder->endEncoding();
    }
    // The callers read the texture's bytes, or reuse the marker, egg and tile buffers, right after
    // this returns, so the GPU has to be done by then.
    commands->commitAndWait();
}

const std::shared_ptr<Buffer>& MBEMetalView::stageFilterSlot()
{
    // This refers to the ring's element, not to the index, so the returned slot stays the same one
    // when the caller advances the ring afterwards.
    const auto& slot = filterRing[static_cast<size_t>(m_layoutRingIndex)];
    std::memcpy(slot->contents(), &stagedFilterUniforms, sizeof stagedFilterUniforms);
    return slot;
}

// --- tile layout

void MBEMetalView::setFilter(uint32_t filter, float ff, float shift, bool emboss, float embosssensivity,
    float embossdepth, float embosssource, float embossphong, float embossx, float embossy)
{
    FilterUniforms& f = stagedFilterUniforms;
    // Starting from zero means that no value of an earlier tile survives in a field that is not
    // set below.
    f = {};
    f.filter = filter;
    f.ff = ff;
    f.shift = shift;
    f.emboss = emboss ? 1 : 0;
    f.embosssensivity = embosssensivity;
    f.embossdepth = embossdepth;
    f.embosssource = embosssource;
    f.embossphong = embossphong;
    f.embossx = embossx;
    f.embossy = embossy;
    // The mode is only a first value here: weakpresentInt writes it again, so a setMode after
    // setFilter still reaches the screen pass. Tile exports stage these uniforms without that
    // refresh.
    f.mode = mode;
}

void MBEMetalView::pushQuad(const float* quad)
{
    if (!quad) return;
    auto& slot = layoutRing[static_cast<size_t>(m_layoutRingIndex)];
    // Counts the bytes for the tiles already in the slot plus this one. In a slot of 5000
    // vertices, tile 834 needs 5004, so the slot grows to 10000; doubling keeps the number of
    // copies low while a large layout is pushed.
    const size_t needed = static_cast<size_t>(layoutvertexcount + 6) * sizeof(TileVertex);
    if (needed > slot->length())
        slot = grown(*device, slot, std::max(needed, slot->length() * 2),
            static_cast<size_t>(layoutvertexcount) * sizeof(TileVertex));
    // Taken only now because growing replaces the slot's buffer, and a pointer from before would
    // lead into the old one.
    auto* v = reinterpret_cast<TileVertex*>(slot->bytes()) + layoutvertexcount;
    for (int i = 0; i < 6; ++i) {
        const int k = kQuadCorners[i];
        TileVertex t {};
        t.position[0] = quad[2 * k];
        t.position[1] = quad[2 * k + 1];
        t.position[2] = 0;
        t.position[3] = 1;
        t.texCoord[0] = kCornerTex[k][0];
        t.texCoord[1] = kCornerTex[k][1];
        // Filter, shift and ff travel with each vertex, so tiles of one draw call can differ in
        // them. The relief values are read from the uniform buffer instead, where the last
        // setFilter counts for the whole frame.
        t.filter = stagedFilterUniforms.filter;
        t.shift = stagedFilterUniforms.shift;
        t.ff = stagedFilterUniforms.ff;
        std::memcpy(v + i, &t, sizeof t);
    }
    // The count is both the write position of the next quad and the number of vertices drawn. It
    // outlives the frame, which lets renderImageTo draw the same layout again.
    layoutvertexcount += 6;
}

void MBEMetalView::layoutTiles(const std::vector<layout::TileQuad>& quads, const layout::Relief& relief)
{
    resetLayout();
    for (const auto& q : quads) {
        // Comes before pushQuad, which copies the staged filter into the vertices; the other way
        // round, each tile would carry the filter of the tile before it. The relief is the same
        // for all quads.
        setFilter(q.filter, q.ff, q.shift, relief.emboss, relief.sensitivity, relief.depth, relief.source, relief.phong,
            relief.x, relief.y);
        pushQuad(q.corners.data());
    }
    exitDraw();
}

void MBEMetalView::stageExportTile(int group, const layout::Relief& relief)
{
    const layout::TileQuad q = layout::exportTile(group);
    // Besides serving pushQuad, the staged values stay behind for renderTile and renderTile3,
    // which stamp them into their own quads.
    setFilter(q.filter, q.ff, q.shift, relief.emboss, relief.sensitivity, relief.depth, relief.source, relief.phong,
        relief.x, relief.y);
    pushQuad(q.corners.data());
    exitDraw();
}

void MBEMetalView::drawDotAt(Point point, int n, int mir, bool faint, int ind, double rodozidiScale,
    const AffineTransform& globalTrafo, double localSymAng)
{
    // Past this check ind is 1 to 4, so the default case below can only mean slot 4.
    if (ind < 1 || ind > 4) return;
    const layout::Quad q = layout::markerQuad(point, rodozidiScale, globalTrafo);
    const float angle = layout::markerAngle(localSymAng, globalTrafo);
    const float rad = layout::markerRadius(mir);
    switch (ind) {
    // The two plain handles take only the quad; n, mir, the radius, the angle and faint are not
    // used for them.
    case 1: setMark1(q.data()); break;
    case 2: setMark2(q.data()); break;
    case 3: setMark3(q.data(), n, rad, angle, mir, faint); break;
    default: setMark4(q.data(), n, rad, angle, mir, faint); break;
    }
}

// --- presentation

void MBEMetalView::present()
{
    // Composes first, so that the screen pass samples the layers as they are now. weakpresent
    // leaves this out: what the layers wrote in the meantime stays recorded in them until the next
    // composition.
    composeToTileInt();
    weakpresentInt();
}

void MBEMetalView::weakpresent() { weakpresentInt(); }

void MBEMetalView::takeCompositionWrites(bool byComposition)
{
    const CellMask written = renderTexture->takeWritten();
    // A mask fits one texture size only, so a renderTexture of another size starts with a fresh
    // one and what was owed for the old size is dropped.
    if (m_mipsOwed.width() != renderTexture->width() || m_mipsOwed.height() != renderTexture->height())
        m_mipsOwed = CellMask(renderTexture->width(), renderTexture->height());
    m_mipsOwed.unite(written);
    // An empty write mask changes nothing, so a composition stays valid for as long as nobody else
    // draws into renderTexture.
    if (!byComposition && !written.empty()) m_composed.valid = false;
}

void MBEMetalView::composeToTileInt()
{
    const auto& pipe = transpFlag ? pipelineComposeTransp : pipelineCompose;
    const std::array<const Texture*, 4> layers { layer0Texture.get(), layer1Texture.get(), layer2Texture.get(),
        layer3Texture.get() };
    // Has to run before the pass below: writes by others are collected on their own here, and the
    // composition's own writes are taken at the end with true. Mixed together, the two could not
    // be told apart.
    takeCompositionWrites(false);
    // Each composed pixel comes from the layers' texels at the same place, so
    // outside what they wrote the last composition still holds.
    CellMask changed(renderTexture->width(), renderTexture->height());
    // Taking the marks also resets them, so all four layers are asked each time, even when
    // everything is going to be composed anyway.
    for (const auto& layer : { layer0Texture, layer1Texture, layer2Texture, layer3Texture })
        changed.unite(layer->takeWritten());
    // Flipping transpFlag selects another pipeline, and a replaced layer texture has another
    // address. Either one makes the old composition useless as a base, and everything is marked as
    // changed.
    const bool sameSources = m_composed.valid && m_composed.pipeline == pipe.get() && m_composed.layers == layers;
    if (!m_presentChanges || !sameSources) changed.markAll();
    // Without a pipeline nothing gets drawn, so the state is stored as not valid and the next call
    // composes everything.
    m_composed = { pipe.get(), layers, pipe != nullptr };
    // With no change, renderTexture and its mips stay as they are and no command buffer is spent.
    if (changed.empty()) return;

    auto commands = commandQueue->commandBuffer();
    const RenderPassDescriptor pass = singlePass(renderTexture, LoadAction::DontCare, { 0, 0, 0, 1 });
    if (auto encoder = commands->renderCommandEncoder(pass)) {
        if (pipe) {
            encoder->setRenderPipelineState(pipe);
            encoder->setVertexBuffer(vertexBufferFull, 0, 0);
            encoder->setFragmentTexture(layer0Texture, 0);
            encoder->setFragmentTexture(layer1Texture, 1);
            encoder->setFragmentTexture(layer2Texture, 2);
            encoder->setFragmentTexture(layer3Texture, 3);
            encoder->setFragmentSamplerState(samplerState, 0);
            if (changed.all()) {
                encoder->drawPrimitives(PrimitiveType::Triangle, 0, 6);
            } else {
                encoder->setScissorRects(changed.boxes());
                encoder->drawPrimitives(PrimitiveType::Triangle, 0, 6);
            }
        }
        encoder->endEncoding();
    }
    commands->commitAndWait();
    // Runs after the wait, when the pass has finished writing. The composed part joins the mips
    // owed, and true keeps it from spoiling the composition just made.
    takeCompositionWrites(true);
}

void MBEMetalView::drawBall(RenderCommandEncoder& encoder, bool egg, bool rotated, bool flip,
    const std::shared_ptr<Buffer>& sphereUniforms, const std::shared_ptr<Buffer>& filterSlot)
{
    std::shared_ptr<RenderPipelineState> pipe;
    // The flipped pipelines serve the export and have no turned variant, so `rotated` counts only
    // for the egg on the screen.
    if (flip)
        pipe = egg ? pipelineSphereFlipEgg : pipelineSphereFlip;
    else if (egg)
        pipe = rotated ? pipelineSphereEggRot : pipelineSphereEgg;
    else
        pipe = pipelineSphere;
    // An empty mesh is a normal state, for example before drawSphere was called or after it was
    // given n = 0; nothing is drawn then.
    if (!pipe || sphereVertexCount <= 0) return;
    encoder.setRenderPipelineState(pipe);
    encoder.setVertexBuffer(sphereVertexBuffer, 0, 0);
    encoder.setVertexBuffer(sphereUniforms, 0, 1);
    encoder.setFragmentBuffer(filterSlot, 0, 0);
    encoder.setFragmentTexture(renderTexture, 0);
    encoder.setFragmentTexture(backgroundTexture, 1);
    encoder.setFragmentSamplerState(samplerState, 0);
    encoder.drawPrimitives(PrimitiveType::Triangle, 0, static_cast<uint32_t>(sphereVertexCount));
}

void MBEMetalView::weakpresentInt()
{
    // Comes first because the passes below sample renderTexture. The result also decides whether a
    // partial redraw is possible: if all of the composition changed, the whole screen is drawn.
    const CellMask composed = settleCompositionMips();
    // Picks up a setMode that came after the last setFilter, before the uniforms are copied into
    // the slot.
    stagedFilterUniforms.mode = mode;

    // The plane view from the same inputs onto the last frame redraws only
    // what the composition's changes reach.
    std::vector<uint8_t> inputs = screenInputs();
    std::shared_ptr<Drawable> drawable;
    // A partial redraw needs all of these at once: it is switched on, the plane view is showing,
    // part of the composition is unchanged, and every other input has the same bytes as in the
    // last frame. The solid, egg and disc are drawn whole each time.
    if (m_presentChanges && mode == 0 && !composed.all() && inputs == m_screenInputs) {
        drawable = m_layer.lastDrawable();
        // Pixels outside the changes are kept from the earlier frame, so the drawable must hold
        // the very texture that frame was drawn into. If not, a new drawable and a full pass take
        // over.
        if (drawable && drawable->texture().get() != m_screenTarget) drawable = nullptr;
    }
    const bool incremental = drawable != nullptr;
    if (!drawable) drawable = m_layer.nextDrawable();
    // Forgotten until a pass has really been encoded. If there is no drawable or no encoder, the
    // null target rules out a partial redraw next time, and no change gets lost.
    m_screenInputs.clear();
    m_screenTarget = nullptr;
    if (!drawable) return;

    const auto& filterSlot = filterRing[static_cast<size_t>(m_layoutRingIndex)];
    std::memcpy(filterSlot->contents(), &stagedFilterUniforms, sizeof stagedFilterUniforms);
    // The ring moves on at the end of this method, so the slot is remembered here for
    // renderImageTo, which draws the same tiles and filter values into an image.
    lastBufferCnt = m_layoutRingIndex;
    const int w = drawable->texture()->width(), h = drawable->texture()->height();
    auto commands = commandQueue->commandBuffer();
    // A partial pass loads the old pixels, since it draws only the damaged boxes; a full pass
    // clears them.
    const RenderPassDescriptor pass
        = singlePass(drawable->texture(), incremental ? LoadAction::Load : LoadAction::Clear, kScreenClear);
    auto encoder = commands->renderCommandEncoder(pass);
    m_lastScreenChanges = { { 0, 0, w, h } };
    if (encoder) {
        if (incremental) {
            const std::vector<layout::TileMap> tiles = screenTiles(w, h);
            const layout::DamageGrid damage = screenDamage(changedTexels(composed), tiles, w, h);
            encodeChanges(*encoder, filterSlot, damage);
            m_lastScreenChanges.clear();
            // Turns position and size into two corners: a rectangle at (16, 32), 8 wide and 4
            // high, becomes { 16, 32, 24, 36 }.
            for (const layout::PixelRect& r : damage.rects())
                m_lastScreenChanges.push_back({ r.x, r.y, r.x + r.width, r.y + r.height });
        } else {
            encodeScreen(*encoder, filterSlot);
            forgetScreenTexels();
        }
        encoder->endEncoding();
        // Recorded only when there was an encoder, so the next frame is compared with what was
        // actually drawn. The target is kept as a bare address, used for comparing and not for
        // access.
        m_screenInputs = std::move(inputs);
        m_screenTarget = drawable->texture().get();
    }
    // Metal wants the presentation registered before the commit; it then happens once the commands
    // have run.
    commands->presentDrawable(drawable);
    commands->commit();
    // The next layout goes into another slot while layoutvertexcount stays, so the tiles have to
    // be laid out again before each present.
    advanceLayoutRing();
    // The marker vertices, marker parameters and egg backdrop have one buffer each instead of a
    // ring. Waiting here keeps the next frame from overwriting them while the GPU still reads
    // them.
    commands->waitUntilCompleted();
}

void MBEMetalView::encodeScreen(RenderCommandEncoder& encoder, const std::shared_ptr<Buffer>& filterSlot)
{
    // The order decides what lies on top: tiles first, markers over them, and the solid or the
    // disc last.
    encodeScreenTiles(encoder, filterSlot);
    encodeMarkers(encoder);
    if (mode == 1 || mode == 3 || mode == 4) {
        encodeSolid(encoder, filterSlot);
        // Moves on only when a solid or disc was drawn, so the slot before the current one holds
        // the uniforms of the last such pass, and that is where stageCentred looks for them.
        advanceUniformRing();
    } else if (mode == 2) {
        encodeDisc(encoder, pipelineHyperbolic, discUniformRing[static_cast<size_t>(m_uniformRingIndex)]);
        advanceUniformRing();
    }
}

std::shared_ptr<Texture> MBEMetalView::tilePaper() const
{
    if (!backgroundTexture) return nullptr;
    const Texture& t = *backgroundTexture;
    // Looked at again only when the paper or its texels changed: a scan of
    // all of it each frame costs more than the frame's changes.
    PaperCheck& check = m_paperCheck;
    t.deviceUse().awaitUnused(); // what committed commands write counts too
    const uint64_t version = t.contentVersion();
    // The weak pointer yields null once its paper is gone, so a new texture that happens to get
    // the same address is not mistaken for the old one.
    if (check.paper.lock() != backgroundTexture || check.version != version) {
        check.white = true;
        // Every mip level has to be white, since tiles drawn small sample the smaller levels. One
        // byte other than 255, alpha included, ends the search.
        for (int level = 0; level < t.mipmapLevelCount() && check.white; ++level) {
            const uint8_t* texels = t.levelData(level);
            const size_t bytes = t.levelBytesPerRow(level) * static_cast<size_t>(t.levelHeight(level));
            check.white = std::all_of(texels, texels + bytes, [](uint8_t b) { return b == 255; });
        }
        // The answer is kept for a coloured paper as well, so neither kind is scanned again until
        // the texture or its content changes.
        check.paper = backgroundTexture;
        check.version = version;
    }
    return check.white ? nullptr : backgroundTexture;
}

void MBEMetalView::encodeScreenTiles(RenderCommandEncoder& encoder, const std::shared_ptr<Buffer>& filterSlot)
{
    // A count of zero after resetLayout is normal, for instance when only a solid is shown; the
    // slot's old vertices are then left alone.
    if (!pipelineFull || layoutvertexcount <= 0) return;
    encoder.setRenderPipelineState(pipelineFull);
    encoder.setVertexBuffer(layoutRing[static_cast<size_t>(m_layoutRingIndex)], 0, 0);
    encoder.setFragmentTexture(renderTexture, 0);
    encoder.setFragmentTexture(tilePaper(), 1);
    encoder.setFragmentSamplerState(samplerStateClampEdge, 0);
    encoder.setFragmentBuffer(filterSlot, 0, 0);
    encoder.drawPrimitives(PrimitiveType::Triangle, 0, static_cast<uint32_t>(layoutvertexcount));
}

void MBEMetalView::encodeMarkers(RenderCommandEncoder& encoder)
{
    if (!pipelineMarker) return;
    const bool shown[4] = { showmark1, showmark2, showmark3, showmark4 };
    const std::array<float, 8>* corners[4] = { &marker1, &marker2, &marker3, &marker4 };
    for (int slot = 0; slot < 4; ++slot) {
        if (!shown[slot]) continue;
        auto* v = reinterpret_cast<QuadVertex*>(vertexBufferMarker->bytes()) + 6 * slot;
        for (int i = 0; i < 6; ++i) {
            const int k = kQuadCorners[i];
            // Zeroed first, so z stays 0; only x, y and w are set below.
            QuadVertex q {};
            q.position[0] = (*corners[slot])[static_cast<size_t>(2 * k)];
            q.position[1] = (*corners[slot])[static_cast<size_t>(2 * k + 1)];
            q.position[3] = 1;
            q.texCoord[0] = kCornerTex[k][0];
            q.texCoord[1] = kCornerTex[k][1];
            std::memcpy(v + i, &q, sizeof q);
        }
        std::memcpy(uniformDotBuffer->bytes() + sizeof(MarkerParams) * static_cast<size_t>(slot),
            &markerParams[static_cast<size_t>(slot)], sizeof(MarkerParams));
        encoder.setRenderPipelineState(pipelineMarker);
        // Has to match the place the vertices were written to, 6 * slot vertices into the buffer.
        // So 192 stands for six QuadVertex of 32 bytes, and slot 2 starts at byte 384. A change of
        // QuadVertex needs a change here.
        encoder.setVertexBuffer(vertexBufferMarker, 192 * static_cast<size_t>(slot), 0);
        // Has to equal sizeof(MarkerParams), which the copy above uses; slot 2 starts at byte 40.
        encoder.setFragmentBuffer(uniformDotBuffer, 20 * static_cast<size_t>(slot), 0);
        encoder.drawPrimitives(PrimitiveType::Triangle, 0, 6);
    }
}

void MBEMetalView::encodeSolid(RenderCommandEncoder& encoder, const std::shared_ptr<Buffer>& filterSlot)
{
    // Screen modes 1 (ball), 3 (egg) and 4 (egg turned for portrait).
    const bool egg = mode != 1;
    const auto& uniforms = sphereUniformRing[static_cast<size_t>(m_uniformRingIndex)];
    const auto& corona = mode == 1 ? pipelineCorona : (mode == 3 ? pipelineCoronaEgg : pipelineCoronaEggRot);
    // The screen passes the back colour as red, green, blue with modifier 0, while the egg export
    // uses another order and modifier 1. The ball's corona does not bind this buffer.
    if (corona) stageEggBackdrop({ backColor.r, backColor.g, backColor.b, 1 }, 0);
    // The glow is drawn before the ball, which then covers its middle. Both read the same
    // uniforms, so they share position and scale.
    encodeCorona(encoder, corona, uniforms, egg);
    drawBall(encoder, egg, mode == 4, false, uniforms, filterSlot);
}

void MBEMetalView::stageEggBackdrop(const std::array<float, 4>& colour, int32_t modifier)
{
    ColorUniforms backdrop {};
    std::copy(colour.begin(), colour.end(), backdrop.color);
    backdrop.modifier = modifier;
    std::memcpy(eggBackdropBuffer->contents(), &backdrop, sizeof backdrop);
}

void MBEMetalView::encodeCorona(RenderCommandEncoder& encoder, const std::shared_ptr<RenderPipelineState>& pipe,
    const std::shared_ptr<Buffer>& uniforms, bool egg)
{
    if (!pipe) return;
    encoder.setRenderPipelineState(pipe);
    encoder.setVertexBuffer(vertexBufferSquare, 0, 0);
    encoder.setFragmentTexture(renderTexture, 0);
    encoder.setFragmentSamplerState(samplerState, 0);
    encoder.setFragmentBuffer(uniforms, 0, 0);
    // Only the egg's corona reads a backdrop colour, so stageEggBackdrop has to run before this
    // pass.
    if (egg) encoder.setFragmentBuffer(eggBackdropBuffer, 0, 1);
    encoder.drawPrimitives(PrimitiveType::Triangle, 0, 6);
}

void MBEMetalView::encodeDisc(RenderCommandEncoder& encoder, const std::shared_ptr<RenderPipelineState>& pipe,
    const std::shared_ptr<Buffer>& uniforms)
{
    if (!pipe) return;
    encoder.setRenderPipelineState(pipe);
    encoder.setVertexBuffer(vertexBufferSquare, 0, 0);
    encoder.setFragmentTexture(renderTexture, 0);
    encoder.setFragmentTexture(hypMapTexture, 1);
    encoder.setFragmentSamplerState(samplerStateNoMipMap, 0);
    encoder.setFragmentSamplerState(samplerStaten, 1);
    encoder.setFragmentBuffer(uniforms, 0, 0);
    encoder.drawPrimitives(PrimitiveType::Triangle, 0, 6);
}

void MBEMetalView::setBackTextureByName(const std::string& name)
{
    // A new texture object is enough to make tilePaper look at the paper again; nothing needs
    // resetting here.
    backgroundTexture = textureLoader->texture2DWithImageNamed(name, true, commandQueue);
}

// --- markers

void MBEMetalView::setMarker(int slot, const float* quad, const MarkerParams& params)
{
    std::array<float, 8>* corners[4] = { &marker1, &marker2, &marker3, &marker4 };
    bool* shown[4] = { &showmark1, &showmark2, &showmark3, &showmark4 };
    // Slots count from 1 and the arrays from 0. A null quad keeps the corners from before, but the
    // parameters are still replaced and the marker is still shown.
    if (quad) std::copy(quad, quad + 8, corners[slot - 1]->begin());
    markerParams[static_cast<size_t>(slot - 1)] = params;
    *shown[slot - 1] = true;
}

namespace {
MarkerParams markerParamsOf(int n, float rad, float ang, int mir, bool faint)
{
    MarkerParams p {};
    // Negative counts become 0; cast directly, -1 would turn into 4294967295.
    p.n = static_cast<uint32_t>(std::max(n, 0));
    p.rad = rad;
    p.ang = ang;
    p.mir = static_cast<uint32_t>(std::max(mir, 0));
    p.faint = faint ? 1 : 0;
    return p;
}
} // namespace

void MBEMetalView::setMark1(const float* quad) { setMarker(1, quad, markerParamsOf(0, 1.0f, 0, 0, false)); }
void MBEMetalView::setMark2(const float* quad) { setMarker(2, quad, markerParamsOf(0, 1.0f, 0, 0, false)); }

void MBEMetalView::setMark3(const float* quad, int n, float rad, float ang, int mir, bool faint)
{
    setMarker(3, quad, markerParamsOf(n, rad, ang, mir, faint));
}

void MBEMetalView::setMark4(const float* quad, int n, float rad, float ang, int mir, bool faint)
{
    setMarker(4, quad, markerParamsOf(n, rad, ang, mir, faint));
}

// --- solid, egg and disc

void MBEMetalView::drawSphere(const float* xyz, const float* uv, int n)
{
    // n = 0 is allowed even without data and empties the mesh, after which drawBall draws nothing.
    // A refused mesh leaves the previous one in place.
    if (n < 0 || (n > 0 && (!xyz || !uv))) {
        logWarning("drawSphere: refused a mesh of %d vertices%s", n, n > 0 ? " without data" : "");
        return;
    }
    const size_t needed = static_cast<size_t>(n) * sizeof(SphereVertex);
    // Nothing is copied from the old buffer, unlike in pushQuad, because the loop below writes the
    // whole mesh anew.
    if (needed > sphereVertexBuffer->length()) sphereVertexBuffer = device->newBuffer(needed);
    auto* v = reinterpret_cast<SphereVertex*>(sphereVertexBuffer->bytes());
    for (int i = 0; i < n; ++i) {
        SphereVertex s {};
        s.position[0] = xyz[3 * i];
        s.position[1] = xyz[3 * i + 1];
        s.position[2] = xyz[3 * i + 2];
        s.position[3] = 1;
        s.texCoord[0] = uv[2 * i];
        s.texCoord[1] = uv[2 * i + 1];
        std::memcpy(v + i, &s, sizeof s);
    }
    sphereVertexCount = n;
}

void MBEMetalView::setSphereDataRot(const float* m, float scale, float shiftx, float shifty)
{
    // Without a matrix the slot keeps what it held.
    if (!m) return;
    SphereUniforms u {};
    for (int i = 0; i < 3; ++i) {
        // The nine values are read column by column: m[0] to m[2] are the first column, m[3] to
        // m[5] the second, m[6] to m[8] the third.
        u.column0[i] = m[i];
        u.column1[i] = m[3 + i];
        u.column2[i] = m[6 + i];
    }
    u.shiftx = shiftx;
    u.shifty = shifty;
    u.scale = scale;
    // Goes into the slot that the next solid pass reads, after which the ring advances. So this is
    // called before each present that shows a ball or egg.
    std::memcpy(sphereUniformRing[static_cast<size_t>(m_uniformRingIndex)]->contents(), &u, sizeof u);
}

void MBEMetalView::sethypData(int family, float a, float b, float c, float d, const std::string& maskName, float scale,
    float shiftx, float shifty)
{
    // Loads the mask only when its name changes, so turning or moving the disc from frame to frame
    // does not load it again.
    if (maskName != hypTexture) {
        hypTexture = maskName;
        hypMapTexture = textureLoader->texture2DWithImageNamed(maskName, false, commandQueue);
    }
    HypUniforms u {};
    u.map[0] = a;
    u.map[1] = b;
    u.map[2] = c;
    u.map[3] = d;
    u.family = family;
    u.shiftx = shiftx;
    u.shifty = shifty;
    u.scale = scale;
    // The disc ring shares its index with the sphere ring, so a disc pass moves the ball's slot on
    // as well, and the other way round.
    std::memcpy(discUniformRing[static_cast<size_t>(m_uniformRingIndex)]->contents(), &u, sizeof u);
}

// --- image export

RGBAImage MBEMetalView::imageWithMTLTexture(const Texture& texture)
{
    RGBAImage image;
    image.width = texture.width();
    image.height = texture.height();
    // Level 0 is tightly packed: one copy, no zero fill first.
    const uint8_t* texels = texture.levelData(0);
    // Counts four bytes a pixel, so the texture must have a 32-bit format. The bytes are copied in
    // the order in which they are stored.
    image.pixels.assign(texels, texels + static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    return image;
}

RGBAImage MBEMetalView::crop(const RGBAImage& image, double x, double y, double w, double h)
{
    const layout::PixelRect r = layout::cropRows({ x, y, w, h }, image.width, image.height);
    RGBAImage out;
    // A crop that leaves nothing gives an empty image, with no pixels to copy.
    if (r.width <= 0 || r.height <= 0) return out;
    out.width = r.width;
    out.height = r.height;
    out.pixels.resize(static_cast<size_t>(r.width) * static_cast<size_t>(r.height) * 4);
    // Copies row by row, because the source rows are wider than the crop. With an image 100 wide
    // and a crop at (10, 2), the first row starts at byte (2 * 100 + 10) * 4 = 840.
    for (int row = 0; row < r.height; ++row)
        std::memcpy(out.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(r.width) * 4,
            image.pixels.data() + (static_cast<size_t>(r.y + row) * static_cast<size_t>(image.width) + static_cast<size_t>(r.x)) * 4,
            static_cast<size_t>(r.width) * 4);
    return out;
}

void MBEMetalView::renderImageTo(const std::shared_ptr<Texture>& target)
{
    exportPass(target, 1.0, [&](RenderCommandEncoder& encoder) {
        if (pipelineFullFlip && layoutvertexcount > 0) {
            // Reads the slot of the last screen pass, not the current one, since the ring has
            // moved on since then. layoutvertexcount must still belong to that frame, so this runs
            // before the next resetLayout.
            const size_t slot = static_cast<size_t>(lastBufferCnt);
            encoder.setRenderPipelineState(pipelineFullFlip);
            encoder.setVertexBuffer(layoutRing[slot], 0, 0);
            encoder.setFragmentTexture(renderTexture, 0);
            encoder.setFragmentTexture(tilePaper(), 1);
            encoder.setFragmentSamplerState(samplerState, 0);
            encoder.setFragmentBuffer(filterRing[slot], 0, 0);
            encoder.drawPrimitives(PrimitiveType::Triangle, 0, static_cast<uint32_t>(layoutvertexcount));
        }
    });
    advanceLayoutRing();
}

namespace {
// The export redraws the last frame's projection centred at the given scale,
// into the current slot (the last frame drew with the slot before it).
template <class Uniforms, size_t N>
void stageCentred(const std::array<std::shared_ptr<Buffer>, N>& ring, int current, float scale)
{
    // Adding N - 1 instead of subtracting 1 keeps the value from going negative: with three slots,
    // current 0 gives 2 and current 1 gives 0.
    const size_t last = static_cast<size_t>((current + static_cast<int>(N) - 1) % static_cast<int>(N));
    Uniforms u {};
    // Copies everything first, so the rotation or the disc's map carries over and only shift and
    // scale change. After an export the slot before is the export's own, so a second export in a
    // row gives the same projection.
    std::memcpy(&u, ring[last]->contents(), sizeof u);
    u.shiftx = 0;
    u.shifty = 0;
    u.scale = scale;
    std::memcpy(ring[static_cast<size_t>(current)]->contents(), &u, sizeof u);
}
} // namespace

void MBEMetalView::renderImageSphereTo(const std::shared_ptr<Texture>& target)
{
    const auto& uniforms = sphereUniformRing[static_cast<size_t>(m_uniformRingIndex)];
    // Overwrites whatever the current slot held, so uniforms set since the last pass without
    // presenting do not show in the export.
    stageCentred<SphereUniforms>(sphereUniformRing, m_uniformRingIndex, 0.8f);
    const auto& filterSlot = stageFilterSlot();
    exportPass(target, 1.0, [&](RenderCommandEncoder& encoder) {
        encodeCorona(encoder, pipelineCorona, uniforms, false);
        drawBall(encoder, false, false, true, uniforms, filterSlot);
    });
    advanceUniformRing();
}

void MBEMetalView::renderImageSphereEggTo(const std::shared_ptr<Texture>& target, Color colour)
{
    const auto& uniforms = sphereUniformRing[static_cast<size_t>(m_uniformRingIndex)];
    // The egg is drawn at a smaller scale than the ball's 0.8.
    stageCentred<SphereUniforms>(sphereUniformRing, m_uniformRingIndex, 0.65f);
    const auto& filterSlot = stageFilterSlot();
    stageEggBackdrop({ colour.b, colour.g, colour.r, colour.a }, 1);
    // Clears to alpha 0, where the ball and the disc clear to 1, so the picture starts out
    // transparent behind the egg.
    exportPass(target, 0.0, [&](RenderCommandEncoder& encoder) {
        // Used for modes 3 and 4 alike: the turned egg of mode 4 is exported with the upright
        // pipelines.
        encodeCorona(encoder, pipelineCoronaEgg, uniforms, true);
        drawBall(encoder, true, false, true, uniforms, filterSlot);
    });
    advanceUniformRing();
}

void MBEMetalView::renderImageHypTo(const std::shared_ptr<Texture>& target)
{
    const auto& uniforms = discUniformRing[static_cast<size_t>(m_uniformRingIndex)];
    // Like the ball, the disc is taken from the last pass and centred, here at full scale.
    stageCentred<HypUniforms>(discUniformRing, m_uniformRingIndex, 1);
    exportPass(target, 1.0,
        [&](RenderCommandEncoder& encoder) { encodeDisc(encoder, pipelineHyperbolicFlip, uniforms); });
    advanceUniformRing();
}

namespace {
void stampTileFilter(Buffer& buffer, const FilterUniforms& f)
{
    auto* v = reinterpret_cast<TileVertex*>(buffer.bytes());
    // Runs after the vertices were copied in, since those copies carry zeros in these three fields
    // and would wipe the stamp.
    for (int i = 0; i < 6; ++i) {
        v[i].filter = f.filter;
        v[i].shift = f.shift;
        v[i].ff = f.ff;
    }
}
} // namespace

void MBEMetalView::renderTile(const std::shared_ptr<Texture>& source, const std::shared_ptr<Texture>& target, float w,
    float h)
{
    auto* v = reinterpret_cast<TileVertex*>(vertexBufferFullLayout->bytes());
    const auto* full = reinterpret_cast<const QuadVertex*>(vertexBufferFull->bytes());
    const float S = static_cast<float>(m_layerSide);
    for (int i = 0; i < 6; ++i) {
        TileVertex t {};
        std::memcpy(t.position, full[i].position, sizeof t.position);
        // Scales the texture range so that one target pixel covers one layer texel. With a layer
        // side of 2048, a width of 1024 ends at 0.5 and shows half the layer; a width of 4096 ends
        // at 2, past the texture's edge.
        t.texCoord[0] = full[i].texCoord[0] * w / S;
        t.texCoord[1] = full[i].texCoord[1] * h / S;
        std::memcpy(v + i, &t, sizeof t);
    }
    stampTileFilter(*vertexBufferFullLayout, stagedFilterUniforms);
    drawExportTiles(source, target, { vertexBufferFullLayout });
}

void MBEMetalView::renderTile3(const std::shared_ptr<Texture>& source, const std::shared_ptr<Texture>& target)
{
    const float t = layout::hexTileTop();
    const auto* full = reinterpret_cast<const QuadVertex*>(vertexBufferFull->bytes());
    const std::shared_ptr<Buffer> quads[3] = { vertexBufferFullLayout31, vertexBufferFullLayout32,
        vertexBufferFullLayout33 };
    // The first quad stays in place; the other two move up by 1 and by 1 to the left or right. For
    // a quad from x = -1 to 1 that gives -2 to 0 and 0 to 2, so together they fill the part above
    // the first one.
    const float dx[3] = { 0, -1, 1 }, dy[3] = { 0, 1, 1 };
    for (int q = 0; q < 3; ++q) {
        auto* v = reinterpret_cast<TileVertex*>(quads[q]->bytes());
        for (int i = 0; i < 6; ++i) {
            TileVertex tv {};
            std::memcpy(tv.position, full[i].position, sizeof tv.position);
            std::memcpy(tv.texCoord, full[i].texCoord, sizeof tv.texCoord);
            // Lowers or raises only the top edge, and does so before the shift: afterwards the top
            // of the second and third quads would be at 2 and the comparison would miss it.
            if (tv.position[1] == 1.0f) tv.position[1] = t;
            tv.position[0] += dx[q];
            tv.position[1] += dy[q];
            std::memcpy(v + i, &tv, sizeof tv);
        }
        stampTileFilter(*quads[q], stagedFilterUniforms);
    }
    drawExportTiles(source, target, { quads[0], quads[1], quads[2] });
}

void MBEMetalView::drawExportTiles(const std::shared_ptr<Texture>& source, const std::shared_ptr<Texture>& target,
    std::initializer_list<std::shared_ptr<Buffer>> quads)
{
    // The relief comes from the values staged last, so setFilter or stageExportTile has to run
    // before a tile export.
    const auto& filterSlot = stageFilterSlot();
    exportPass(target, 1.0, [&](RenderCommandEncoder& encoder) {
        if (pipelineFullFlip) {
            encoder.setRenderPipelineState(pipelineFullFlip);
            encoder.setFragmentTexture(source, 0);
            encoder.setFragmentTexture(tilePaper(), 1);
            encoder.setFragmentSamplerState(samplerState, 0);
            encoder.setFragmentBuffer(filterSlot, 0, 0);
            // Each quad has its own vertex buffer, so all of them can be filled before the pass
            // and drawn in order within it.
            for (const auto& quad : quads) {
                encoder.setVertexBuffer(quad, 0, 0);
                encoder.drawPrimitives(PrimitiveType::Triangle, 0, 6);
            }
        }
    });
    advanceLayoutRing();
}

RGBAImage MBEMetalView::fullImage(float)
{
    // Draws the layout of the last screen frame, so a present has to come first.
    renderImageTo(exportImageTexture);
    RGBAImage image = imageWithMTLTexture(*exportImageTexture);
    if (!iPhone) return image; // moved, not copied
    const auto c = layout::fullImageCrop(true, image.height);
    return crop(image, c.x, c.y, c.width, c.height);
}

RGBAImage MBEMetalView::fullImageThmb()
{
    renderImageTo(exportImageTextureThmb);
    RGBAImage image = imageWithMTLTexture(*exportImageTextureThmb);
    if (!iPhone) return image;
    const auto c = layout::fullImageThumbCrop(true, image.height);
    return crop(image, c.x, c.y, c.width, c.height);
}

namespace {
bool renderSpecial(MBEMetalView& view, const std::shared_ptr<Texture>& target)
{
    // Needs a mode from 1 to 4; in the plane view nothing is drawn into the target.
    switch (view.mode) {
    case 1: view.renderImageSphereTo(target); return true;
    case 2: view.renderImageHypTo(target); return true;
    case 3:
    case 4: view.renderImageSphereEggTo(target, view.backColor); return true;
    default: return false;
    }
}
} // namespace

RGBAImage MBEMetalView::fullImageSpecial()
{
    renderSpecial(*this, exportImageTexture);
    const auto c = layout::specialImageCrop();
    return crop(imageWithMTLTexture(*exportImageTexture), c.x, c.y, c.width, c.height);
}

RGBAImage MBEMetalView::fullImageSpecialThmb()
{
    renderSpecial(*this, exportImageTextureThmb);
    const RGBAImage image = imageWithMTLTexture(*exportImageTextureThmb);
    const auto c = layout::specialThumbCrop(iPhone, image.height);
    return crop(image, c.x, c.y, c.width, c.height);
}

RGBAImage MBEMetalView::fullImageSpecialEggColor(Color colour)
{
    // The colour is also kept for the screen, so later egg frames use it too. The export is an egg
    // whatever the mode.
    backColor = colour;
    renderImageSphereEggTo(exportImageTexture, colour);
    const auto c = layout::specialImageCrop();
    return crop(imageWithMTLTexture(*exportImageTexture), c.x, c.y, c.width, c.height);
}

RGBAImage MBEMetalView::tileImage(const std::shared_ptr<Texture>& source, int exportType, float w, float h)
{
    // Fractions are cut off, so 1023.9 gives 1023 pixels. Zero, negative and very large sizes are
    // refused before a texture is made for them.
    const int W = static_cast<int>(w), H = static_cast<int>(h);
    if (W <= 0 || H <= 0 || W > 16384 || H > 16384) {
        logWarning("fullTile: refused a %d x %d tile", W, H);
        return {};
    }
    auto target = textureLoader->textureWithRGBWidth(W, H, true, commandQueue, PixelFormat::BGRA8Unorm);
    // For type 2, w and h set only the size of the target, as each of the three quads shows the
    // whole source. The other types also use them to choose the part of the source.
    if (exportType == 2)
        renderTile3(source, target);
    else
        renderTile(source, target, w, h);
    return imageWithMTLTexture(*target);
}

// Exports the layers as last composed; strokes made since then show up only after another
// composition.
RGBAImage MBEMetalView::fullTile(int exportType, float w, float h) { return tileImage(renderTexture, exportType, w, h); }

RGBAImage MBEMetalView::fullTile(int exportType, float w, float h, int layer)
{
    if (layer < 0 || layer > 2) {
        logWarning("fullTile: refused layer %d (0 to 2)", layer);
        return {};
    }
    // Takes the layer's own texture, so neither the other layers nor the last composition play a
    // part.
    return tileImage(layerTexture(layer), exportType, w, h);
}

} // namespace rodozidi
