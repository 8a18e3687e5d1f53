// The Metal view's set-up and layer painting: brush batches, fills, copies
// and the undo ring, checked on the bytes of its textures.
#include "MetalTestKit.h"

#include "gpu/metal/Buffer.h"
#include "gpu/metal/MBEMetalView.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace rodozidi::test {
namespace {

using namespace mtl;

// Routes log lines into `lines` for as long as it lives. The sink holds `this`, so the object must
// not be copied or moved. The destructor sets the sink to null instead of putting an earlier one
// back, so captures can't nest: make one after `makeView`, whose own capture ends the logging on
// return.
struct LogCapture {
    LogCapture() { setLogSink([this](const std::string& l) { lines.push_back(l); }); }
    ~LogCapture() { setLogSink(nullptr); }
    std::vector<std::string> lines;
};

// Settings for a view with a fresh device and layers of `side` pixels instead of the 2048 or 4096
// the set-up test finds. Small layers keep whole-texture byte comparisons cheap.
MBEMetalViewSettings smallLayers(int side = 32, int threads = 2)
{
    MBEMetalViewSettings s;
    s.layerSide = side;
    s.device = Device::create({ threads, true });
    return s;
}

std::unique_ptr<MBEMetalView> makeView(MBEMetalViewSettings settings)
{
    LogCapture quiet; // pipelines whose functions this build lacks log a line each
    return std::make_unique<MBEMetalView>(Rect(0, 0, 1024, 768), std::move(settings));
}

// Reads a 1 x 1 region, so four bytes per row are enough. The bytes come in storage order: for a
// BGRA texture index 0 is the first stored byte, not red.
std::array<uint8_t, 4> pixel(const Texture& t, int x, int y)
{
    std::array<uint8_t, 4> p {};
    t.getBytes(p.data(), 4, Region::make2D(x, y, 1, 1), 0);
    return p;
}

// Compares the bytes cyclically with `value`, so `value` must be given in the texture's storage
// order. The match is exact, with no rounding tolerance.
bool uniform(const Texture& t, std::array<uint8_t, 4> value)
{
    const auto b = bytesOf(t);
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i] != value[i % 4]) return false;
    return true;
}

// One stamp covering the whole layer: corners A, B, C, C, B, D.
std::vector<float> fullStamp()
{
    // Two triangles, ABC and CBD, in clip coordinates from -1 to 1. There are two floats per
    // vertex, so these 12 floats go to `drawArr` with a count of 6.
    return { -1, -1, 1, -1, -1, 1, -1, 1, 1, -1, 1, 1 };
}

// A stamp over the pixel square [x0, x1) x [y0, y1) of a layer of side S.
RGBAImage solidImage(int w, int h, std::array<uint8_t, 4> rgba)
{
    // Fills a tightly packed image, four bytes per pixel. The sides are widened to `size_t` before
    // multiplying, so the product isn't formed in `int`.
    RGBAImage img { w, h, std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4) };
    for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = rgba[i % 4];
    return img;
}

TEST(MBEMetalViewSetUp, TexturesBuffersSamplersAndPipelines)
{
    // Both quality modes run the same checks. The layer, undo and render textures change size with
    // the mode, while the brush, export and drawable sizes stay the same.
    for (bool ultra : { false, true }) {
        SCOPED_TRACE(ultra ? "ultraHigh" : "normal");
        MBEMetalViewSettings s;
        s.ultraHigh = ultra;
        s.screenScale = 2;
        s.device = Device::create({ 2, true });
        auto view = makeView(s);
        const int S = ultra ? 4096 : 2048;
        // The scale is the layer side over the view's width of 1024: 2048 / 1024 = 2 and 4096 /
        // 1024 = 4.
        EXPECT_EQ(view->textureScale(), ultra ? 4 : 2);
        for (int i = 0; i < 4; ++i) {
            auto layer = view->layerTexture(i);
            ASSERT_TRUE(layer);
            EXPECT_EQ(layer->width(), S);
            EXPECT_EQ(layer->pixelFormat(), PixelFormat::RGBA8Unorm);
            EXPECT_EQ(layer->mipmapLevelCount(), 1);
        }
        for (int i = 0; i < 5; ++i) EXPECT_EQ(view->undoTexture(i)->height(), S);
        EXPECT_EQ(view->renderTexture->width(), S);
        EXPECT_EQ(view->renderTexture->pixelFormat(), PixelFormat::BGRA8Unorm);
        EXPECT_GT(view->renderTexture->mipmapLevelCount(), 1);
        EXPECT_EQ(view->brushTexture->width(), 800);
        // A full mip chain halves the longer side down to 1: 800, 400, 200, 100, 50, 25, 12, 6, 3,
        // 1 makes ten levels.
        EXPECT_EQ(view->brushTexture->mipmapLevelCount(), 10);
        EXPECT_EQ(view->exportImageTexture->width(), 4096);
        EXPECT_EQ(view->exportImageTexture->height(), 3072);
        EXPECT_EQ(view->exportImageTextureThmb->width(), 512);
        EXPECT_EQ(view->exportImageTextureThmb->height(), 384);
        EXPECT_EQ(view->backgroundTexture, nullptr); // no bundle images given
        // The drawable follows the view's size times `screenScale`, not the layer side: 1024 x 2
        // by 768 x 2 in both modes.
        EXPECT_EQ(view->metalLayer().drawableSize().width, 2048);
        EXPECT_EQ(view->metalLayer().drawableSize().height, 1536);
        EXPECT_EQ(view->metalLayer().pixelFormat, PixelFormat::BGRA8Unorm);
    }

    // With 32-pixel layers the view still reports 1024 x 768, so its width and height come from
    // the rectangle and not from the textures.
    auto view = makeView(smallLayers());
    EXPECT_EQ(view->width, 1024);
    EXPECT_EQ(view->height, 768);
    EXPECT_EQ(view->cashedvertexcount, 0);
    EXPECT_EQ(view->activeLayer, 0);
    EXPECT_FALSE(view->transpFlag);
    EXPECT_EQ(view->backColor, Color::black());
    EXPECT_TRUE(view->hypTexture.empty());
    EXPECT_FALSE(view->showmark1 || view->showmark2 || view->showmark3 || view->showmark4);
    for (auto p : { view->pipeline, view->pipelineSet, view->pipelineCopy, view->pipelineCompose, view->pipelineComposeTransp })
        EXPECT_TRUE(p);
    // A pipeline's colour format must match the texture it draws into: layers are RGBA, while
    // `renderTexture`, the target of composition, is BGRA.
    EXPECT_EQ(view->pipeline->colorPixelFormat(), PixelFormat::RGBA8Unorm);
    EXPECT_EQ(view->pipelineCompose->colorPixelFormat(), PixelFormat::BGRA8Unorm);

    struct SamplerCase {
        std::shared_ptr<SamplerState> sampler;
        SamplerAddressMode address;
        SamplerMinMagFilter filter;
        SamplerMipFilter mip;
    };
    for (const SamplerCase& c : {
             SamplerCase { view->samplerState, SamplerAddressMode::Repeat, SamplerMinMagFilter::Linear, SamplerMipFilter::Linear },
             SamplerCase { view->samplerStaten, SamplerAddressMode::Repeat, SamplerMinMagFilter::Nearest, SamplerMipFilter::Linear },
             SamplerCase { view->samplerStateNoMipMap, SamplerAddressMode::Repeat, SamplerMinMagFilter::Linear, SamplerMipFilter::NotMipmapped },
             SamplerCase { view->samplerStateClampEdge, SamplerAddressMode::ClampToEdge, SamplerMinMagFilter::Linear, SamplerMipFilter::Linear } }) {
        const auto& d = c.sampler->descriptor();
        EXPECT_EQ(d.sAddressMode, c.address);
        EXPECT_EQ(d.tAddressMode, c.address);
        EXPECT_EQ(d.minFilter, c.filter);
        EXPECT_EQ(d.magFilter, c.filter);
        EXPECT_EQ(d.mipFilter, c.mip);
    }

    struct BufferCase {
        std::shared_ptr<Buffer> buffer;
        size_t length;
    };
    // Lengths are in bytes. Over the six vertices of a quad, 192 gives 32 bytes each and 288 gives
    // 48, so a changed vertex record shows up here.
    for (const BufferCase& c : { BufferCase { view->vertexBufferFull, 192 }, BufferCase { view->vertexBufferSquare, 192 },
             BufferCase { view->vertexBufferFullLayout, 288 }, BufferCase { view->vertexBufferFullLayout33, 288 },
             BufferCase { view->vertexBufferMarker, 768 }, BufferCase { view->uniformDotBuffer, 80 },
             BufferCase { view->brushRing[9], 6400000 }, BufferCase { view->colorRing[0], 32 },
             BufferCase { view->layoutRing[2], 240000 }, BufferCase { view->filterRing[1], 44 },
             BufferCase { view->sphereVertexBuffer, 720000 }, BufferCase { view->sphereUniformRing[2], 64 },
             BufferCase { view->discUniformRing[0], 32 }, BufferCase { view->eggBackdropBuffer, 32 } })
        EXPECT_EQ(c.buffer->length(), c.length);

    // The full-screen quad, and the square quad with x = 1 moved to 0.5.
    const float full[6][4] = { { -1, 1, 0, 1 }, { -1, -1, 0, 0 }, { 1, -1, 1, 0 }, { -1, 1, 0, 1 }, { 1, 1, 1, 1 }, { 1, -1, 1, 0 } };
    for (int i = 0; i < 6; ++i) {
        QuadVertex q, sq;
        TileVertex t;
        // The records are copied out of the raw bytes, which avoids reading them through a cast
        // pointer of another type. The offset steps by the size of the vertex type.
        std::memcpy(&q, view->vertexBufferFull->bytes() + i * sizeof q, sizeof q);
        std::memcpy(&sq, view->vertexBufferSquare->bytes() + i * sizeof sq, sizeof sq);
        std::memcpy(&t, view->vertexBufferFullLayout->bytes() + i * sizeof t, sizeof t);
        EXPECT_EQ(q.position[0], full[i][0]);
        EXPECT_EQ(q.position[1], full[i][1]);
        EXPECT_EQ(q.position[3], 1);
        EXPECT_EQ(q.texCoord[0], full[i][2]);
        EXPECT_EQ(q.texCoord[1], full[i][3]);
        EXPECT_EQ(sq.position[0], full[i][0] == 1 ? 0.5f : full[i][0]);
        EXPECT_EQ(t.position[0], full[i][0]);
        EXPECT_EQ(t.texCoord[1], full[i][3]);
        EXPECT_EQ(t.filter, 1u);
        EXPECT_EQ(t.shift, 0);
        EXPECT_EQ(t.ff, 1);
    }
    // Sphere uniforms before any 3-D frame: identity, shift (0, 0), scale 0.8.
    for (const auto& slot : view->sphereUniformRing) {
        SphereUniforms u;
        std::memcpy(&u, slot->contents(), sizeof u);
        EXPECT_EQ(u.column0[0], 1);
        EXPECT_EQ(u.column1[1], 1);
        EXPECT_EQ(u.column2[2], 1);
        EXPECT_EQ(u.column0[1], 0);
        EXPECT_EQ(u.shiftx, 0);
        EXPECT_EQ(u.shifty, 0);
        // The literal has to be a float: 0.8f widened to double differs from 0.8, and this
        // comparison is exact.
        EXPECT_EQ(u.scale, 0.8f);
    }
}

// Covers the image callback at set-up, a lookup by name that finds nothing, and the replacement of
// the brush texture, both refused and accepted.
TEST(MBEMetalViewSetUp, BundleImagesBecomeBottomRowFirstBGRATextures)
{
    auto s = smallLayers();
    // Returning `nullopt` stands for an image the bundle doesn't hold. That is why the later
    // request for "Paper.png" gives a null texture.
    s.images = [](const std::string& name) -> std::optional<RGBAImage> {
        if (name != "White.png") return std::nullopt;
        RGBAImage img = solidImage(2, 2, { 255, 255, 255, 255 });
        // One byte that differs from the rest makes the row order visible; a plain white image
        // would look the same flipped or not.
        img.pixels[0] = 10; // top-left red byte
        return img;
    };
    auto view = makeView(s);
    ASSERT_TRUE(view->backgroundTexture);
    EXPECT_EQ(view->backgroundTexture->label, "White.png");
    EXPECT_EQ(view->backgroundTexture->pixelFormat(), PixelFormat::BGRA8Unorm);
    EXPECT_EQ(view->backgroundTexture->mipmapLevelCount(), 1);
    // The image's top row is the texture's last row; its bytes are unchanged.
    EXPECT_EQ(pixel(*view->backgroundTexture, 0, 1)[0], 10);
    EXPECT_EQ(pixel(*view->backgroundTexture, 0, 0)[0], 255);
    EXPECT_EQ(view->textureLoader->texture2DWithImageNamed("Paper.png", true, view->commandQueue), nullptr);

    LogCapture log;
    // Holding the old texture keeps it alive, so the equality below means the refused call left
    // the very same object in place, not a new one at a reused address.
    auto before = view->brushTexture;
    view->changeBrushTexture(RGBAImage { 3, 3, {} }); // no pixels: refused
    EXPECT_EQ(view->brushTexture, before);
    EXPECT_EQ(log.lines.size(), 1u);
    view->changeBrushTexture(solidImage(64, 32, { 1, 2, 3, 4 }));
    EXPECT_EQ(view->brushTexture->width(), 64);
    // The longer side counts, not the shorter: 64, 32, 16, 8, 4, 2, 1 makes seven levels.
    EXPECT_EQ(view->brushTexture->mipmapLevelCount(), 7);
    EXPECT_EQ(pixel(*view->brushTexture, 0, 0), (std::array<uint8_t, 4> { 1, 2, 3, 4 }));
}

// Follows stamps through the ring: `drawArr` gathers vertices in the current slot, and a slot is
// drawn either when the next stamps no longer fit or when `exitDraw` is called.
TEST(MBEMetalViewBatches, AFullSlotIsDrawnBeforeTheNextStampsAreCarriedOver)
{
    const int S = 32;
    auto view = makeView(smallLayers(S));
    view->changeBrushTexture(solidImage(16, 16, { 255, 255, 255, 255 }));
    view->setR(1, 1, 1, 1);
    // 16,666 small stamps at the left, then one at the right.
    const auto left = stampOver(S, 0, 0, 4, 4);
    std::vector<float> many;
    for (int i = 0; i < 99996 / 6; ++i) many.insert(many.end(), left.begin(), left.end());
    // The count is in vertices, not floats: 16,666 stamps x 6 = 99,996 vertices, held in 199,992
    // floats. Filling the slot exactly doesn't draw it yet.
    view->drawArr(many.data(), 99996);
    EXPECT_EQ(view->cashedvertexcount, 99996);
    EXPECT_EQ(view->brushRingIndex(), 0);
    EXPECT_TRUE(uniform(*view->layer0Texture, { 0, 0, 0, 0 })); // nothing drawn yet

    // The colour changes while the white stamps are still waiting. They must come out white all
    // the same, so the colour has to be stored with the vertices when they are added and not
    // looked up at drawing time.
    view->setR(0.0, 1.0, 0.0, 1.0);
    const auto right = stampOver(S, S - 4, 0, S, 4);
    view->drawArr(right.data(), 6);
    // Six more vertices don't fit, so slot 0 is drawn, the ring moves to slot 1 and the new stamp
    // starts there with a count of 6.
    EXPECT_EQ(view->brushRingIndex(), 1);
    EXPECT_EQ(view->cashedvertexcount, 6);
    EXPECT_EQ(pixel(*view->layer0Texture, 2, 2), (std::array<uint8_t, 4> { 255, 255, 255, 255 }));
    // The right-hand stamp covers columns 28 to 31. Column 30 is still transparent because that
    // stamp is only waiting in slot 1.
    EXPECT_EQ(pixel(*view->layer0Texture, S - 2, 2), (std::array<uint8_t, 4> { 0, 0, 0, 0 }));
    // The six wait in slot 1 with their corners, colour and modifier.
    const float corners[6][2] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 0, 1 }, { 1, 0 }, { 1, 1 } };
    for (int i = 0; i < 6; ++i) {
        BrushVertex v;
        std::memcpy(&v, view->brushRing[1]->bytes() + i * sizeof v, sizeof v);
        // The input has two floats per vertex, so vertex i takes its x from element 2i. The corner
        // coordinates aren't passed in; they follow from the vertex's place within its group of
        // six.
        EXPECT_EQ(v.position[0], right[static_cast<size_t>(2 * i)]);
        EXPECT_EQ(v.position[3], 1);
        EXPECT_EQ(v.texCoord[0], corners[i][0]);
        EXPECT_EQ(v.texCoord[1], corners[i][1]);
        EXPECT_EQ(v.color[1], 1);
        EXPECT_EQ(v.color[0], 0);
        EXPECT_EQ(v.modif, 0);
        for (uint8_t r : v.reserved1) EXPECT_EQ(r, 0);
    }
    // Draws the part-filled slot, moves the ring on and resets the count to zero.
    view->exitDraw();
    EXPECT_EQ(view->brushRingIndex(), 2);
    EXPECT_EQ(view->cashedvertexcount, 0);
    EXPECT_EQ(pixel(*view->layer0Texture, S - 2, 2), (std::array<uint8_t, 4> { 0, 255, 0, 255 }));

    // An empty batch leaves the layer and still moves the ring on.
    const auto before = bytesOf(*view->layer0Texture);
    view->exitDraw();
    EXPECT_EQ(view->brushRingIndex(), 3);
    EXPECT_EQ(bytesOf(*view->layer0Texture), before);
}

TEST(MBEMetalViewBatches, CallsLargerThanASlotAreSplitIntoWholeStamps)
{
    // Each stamp covers its own pixel, so a lost or doubled stamp shows.
    const int S = 256;
    auto view = makeView(smallLayers(S, 8));
    view->changeBrushTexture(solidImage(4, 4, { 255, 255, 255, 255 }));
    view->setR(1, 1, 1, 1);
    // 250,002 / 6 = 41,667 stamps. On a layer 256 wide they fill rows 0 to 161 and 195 pixels of
    // row 162, which leaves the last row free for the separate stamp below.
    const int stamps = 250002 / 6; // 41,667 stamps, more than two slots
    std::vector<float> many;
    for (int i = 0; i < stamps; ++i) {
        // Stamp i covers pixel (i % 256, i / 256), so stamp 300 lands on column 44 of row 1. Pixel
        // order is then the same as stamp order.
        const auto st = stampOver(S, i % S, i / S, i % S + 1, i / S + 1);
        many.insert(many.end(), st.begin(), st.end());
    }
    const auto first = stampOver(S, 0, S - 1, 1, S);
    view->drawArr(first.data(), 6);
    view->drawArr(many.data(), stamps * 6);
    // The pending 6 were drawn, then two full slots, and the rest waits.
    EXPECT_EQ(view->cashedvertexcount, stamps * 6 - 2 * MBEMetalView::kBrushBatchChunk);
    // The ring moves once for the six pending vertices and once for each of the two full slots. At
    // 99,996 vertices a slot, 250,002 - 199,992 = 50,010 wait in slot 3.
    EXPECT_EQ(view->brushRingIndex(), 3);
    view->exitDraw();
    const auto b = bytesOf(*view->layer0Texture);
    int wrong = 0;
    for (int i = 0; i < S * S; ++i) {
        const bool drawn = i < stamps || i == (S - 1) * S;
        // Byte 3 of a pixel is its alpha: 255 under an opaque white stamp and 0 elsewhere. Index
        // (S - 1) * S is the first pixel of the last row, where `first` was drawn.
        wrong += b[static_cast<size_t>(i) * 4 + 3] != (drawn ? 255 : 0);
    }
    EXPECT_EQ(wrong, 0);
    LogCapture log;
    // A null pointer and a negative count are both refused with one log line, and neither changes
    // the number of waiting vertices.
    view->drawArr(nullptr, 6);
    view->drawArr(first.data(), -6);
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(view->cashedvertexcount, 0);
}

// More batches than the ring has slots, in many colours over each other: a
// device that draws full slots while the next ones fill (refilling a slot
// only once its batch is drawn, drawing batches in order) stores the bytes
// of a device that draws each batch at once.
TEST(MBEMetalViewBatches, BatchesDrawnAheadStoreTheBytesOfBatchesDrawnAtOnce)
{
    auto draw = [](int threads) {
        const int S = 64;
        auto view = makeView(smallLayers(S, threads));
        view->changeBrushTexture(solidImage(4, 4, { 255, 255, 255, 255 }));
        // The fixed seed gives both devices the same calls, so a difference in bytes can only come
        // from how the batches are drawn.
        std::mt19937 rng(7);
        // Corners go up to 55 and sides up to 8, so a stamp ends at 63 at most and stays inside
        // the 64-pixel layer.
        std::uniform_int_distribution<int> corner(0, S - 9), side(1, 8);
        std::uniform_real_distribution<double> unit(0, 1);
        std::vector<float> run;
        for (int call = 0; call < 240; ++call) { // 240 x 5,004 vertices: twelve slots
            // Alpha runs from 0.3 to 1. Stamps that cover each other only partly make the result
            // depend on drawing order, which a swapped batch would disturb.
            view->setR(unit(rng), unit(rng), unit(rng), 0.3 + 0.7 * unit(rng));
            run.clear();
            for (int i = 0; i < 834; ++i) {
                const int x = corner(rng), y = corner(rng);
                const auto st = stampOver(S, x, y, x + side(rng), y + side(rng));
                run.insert(run.end(), st.begin(), st.end());
            }
            // Twelve floats per stamp: 834 stamps are 10,008 floats, or 5,004 vertices. Nineteen
            // calls reach 95,076 and a twentieth would reach 100,080, so a slot doesn't fill up
            // evenly at the end of a call.
            view->drawArr(run.data(), static_cast<int>(run.size() / 2));
        }
        view->exitDraw();
        return bytesOf(*view->layer0Texture);
    };
    EXPECT_EQ(draw(8), draw(2));
}

// Per pixel against the blend equations: normal s + d(1 - s.a), glow
// d + s s.a, eraser d(1 - s); eraser wins when both bits are set.
TEST(MBEMetalViewBatches, NormalGlowAndEraserFollowTheirEquations)
{
    const int S = 32;
    struct Case {
        const char* name;
        bool glow, eraser;
    };
    for (Case c : { Case { "normal", false, false }, Case { "glow", true, false }, Case { "eraser", false, true },
             Case { "glow and eraser", true, true } }) {
        SCOPED_TRACE(c.name);
        auto view = makeView(smallLayers(S));
        std::mt19937 rng(21);
        // Brush image of the layer's size: the stamp maps it texel to pixel.
        RGBAImage brush { S, S, std::vector<uint8_t>(static_cast<size_t>(S * S * 4)) };
        for (size_t i = 0; i < brush.pixels.size(); i += 4) {
            const int alpha = static_cast<int>(rng() % 256);
            // Scaling by alpha keeps the colour at or below it, as premultiplied texels need. For
            // example, 200 with alpha 128 gives 25,600 / 255 = 100.
            for (size_t k = 0; k < 3; ++k) brush.pixels[i + k] = static_cast<uint8_t>(static_cast<int>(rng() % 256) * alpha / 255);
            brush.pixels[i + 3] = static_cast<uint8_t>(alpha);
        }
        view->changeBrushTexture(brush);
        fillRandom(*view->layer2Texture, rng);
        // The equations need the layer's old contents, so they are saved before the stamp goes
        // over them.
        const auto dst = bytesOf(*view->layer2Texture);
        // The colour is premultiplied by hand with alpha 0.8, so red is 0.24 here. Unlike the
        // fills that name a texture, this form of `setR` sets the colour for stamps.
        const float colour[4] = { 0.3f * 0.8f, 0.9f * 0.8f, 0.5f * 0.8f, 0.8f };
        view->setR(colour[0], colour[1], colour[2], colour[3]);
        view->setGlow(c.glow);
        view->setEraser(c.eraser);
        // Layer 2 is not the default active layer, so this also checks that stamps go to the layer
        // chosen here.
        view->setLayer(2);
        const auto stamp = fullStamp();
        view->initDraw();
        view->drawArr(stamp.data(), 6);
        view->exitDraw();
        const auto got = bytesOf(*view->layer2Texture);
        const auto brushTexels = bytesOf(*view->brushTexture); // R, G, B, A bytes of the image in a BGRA texture
        int worst = 0;
        for (size_t i = 0; i < got.size(); i += 4) {
            float s[4], d[4];
            for (size_t k = 0; k < 4; ++k) {
                s[k] = colour[k] * (brushTexels[i + k] / 255.0f);
                d[k] = dst[i + k] / 255.0f;
            }
            for (size_t k = 0; k < 4; ++k) {
                float e;
                // Testing the eraser first makes it win when both are set. With s = 0.4, s.a = 0.8
                // and d = 0.5, the eraser gives 0.5 x 0.6 = 0.3, glow 0.5 + 0.32 = 0.82 and normal
                // 0.4 + 0.5 x 0.2 = 0.5.
                if (c.eraser) e = d[k] * (1 - s[k]);
                else if (c.glow) e = d[k] + s[k] * s[3];
                else e = s[k] + d[k] * (1 - s[3]);
                worst = std::max(worst, std::abs(static_cast<int>(got[i + k]) - static_cast<int>(unormFromFloat(e))));
            }
        }
        // One step of 255 is allowed for rounding between the renderer's arithmetic and this float
        // version.
        EXPECT_LE(worst, 1);
        // The modifier bits ride on the vertices.
        BrushVertex v;
        // Slot 0 can still be read after `exitDraw`: drawing moves the ring on to slot 1 and
        // leaves the old vertices where they were.
        std::memcpy(&v, view->brushRing[0]->bytes(), sizeof v);
        EXPECT_EQ(v.modif, (c.glow ? 1 : 0) | (c.eraser ? 2 : 0));
    }
}

TEST(MBEMetalViewFills, FillsStorePremultipliedColours)
{
    auto view = makeView(smallLayers(16));
    // Red 1 times alpha 0.5 is stored as 0.5, and 0.5 x 255 = 127.5 rounds up to 128, the same as
    // the alpha byte.
    view->set3ToR(1, 0, 0, 0.5f);
    EXPECT_TRUE(uniform(*view->layer3Texture, { 128, 0, 0, 128 }));
    view->setBackToR(0, 1, 1, 1);
    EXPECT_TRUE(uniform(*view->layer3Texture, { 0, 255, 255, 255 }));
    const int ring = view->brushRingIndex();
    EXPECT_EQ(ring, 2); // each fill moves the ring on

    // Layers 0 to 2 get a visible grey first, so the clears below have something to remove and a
    // clear that reaches too far shows.
    for (int i = 0; i < 3; ++i) view->setR(0.5f, 0.5f, 0.5f, 1, view->layerTexture(i));
    view->set1ToClear();
    EXPECT_TRUE(uniform(*view->layer1Texture, { 0, 0, 0, 0 }));
    EXPECT_TRUE(uniform(*view->layer0Texture, { 128, 128, 128, 255 }));
    // Clears the three painting layers and leaves the background in layer 3, which must still be
    // cyan.
    view->clearTile();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(uniform(*view->layerTexture(i), { 0, 0, 0, 0 }));
    EXPECT_TRUE(uniform(*view->layer3Texture, { 0, 255, 255, 255 }));

    // Puts colour into an undo slot, since this test has written to none of them so far and a
    // `clearAll` that skipped them would go unnoticed.
    view->setR(1, 1, 1, 1, view->undo3Texture);
    view->clearAll();
    EXPECT_TRUE(uniform(*view->layer3Texture, { 0, 0, 0, 255 }));
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(uniform(*view->undoTexture(i), { 0, 0, 0, 0 }));
}

// Five backups then six undos, with each state a distinct fill.
TEST(MBEMetalViewUndo, RingShiftsAndRestoresAsSpecified)
{
    auto view = makeView(smallLayers(16));
    // The red byte names the state: 50 for state 1 up to 250 for state 5, the largest that fits a
    // byte with this step. State 0 is opaque black.
    auto state = [](int k) { return std::array<uint8_t, 4> { static_cast<uint8_t>(50 * k), 0, 0, 255 }; };
    // Dividing by 255 makes the stored byte come back as exactly 50k, which the exact comparison
    // in `uniform` relies on.
    auto fillState = [&](int k, int layer) { view->setR(50 * k / 255.0f, 0, 0, 1, view->layerTexture(layer)); };
    // States 1..5 on layer 0 and 1 alternately: backup k is taken from layer (k % 2).
    for (int k = 1; k <= 5; ++k) {
        // The active layer decides what `createBackup` copies, and its number is kept beside the
        // copy.
        view->setLayer(k % 2);
        fillState(k, k % 2);
        view->createBackup();
    }
    // Slot i holds the state of backup 5 - i, from layer (5 - i) % 2.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(uniform(*view->undoTexture(i), state(5 - i))) << i;
    EXPECT_EQ((std::array { view->act0, view->act1, view->act2, view->act3, view->act4 }), (std::array { 1, 0, 1, 0, 1 }));

    // Both layers are overwritten with state 0, so a colour found after an undo must have come out
    // of the ring.
    fillState(0, 0);
    fillState(0, 1);
    // Undo n restores state 6 - n into its layer; the oldest slot is kept.
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const int restored = 6 - n;
        // Nothing calls `setLayer` between the undos, yet the target alternates between layers 1
        // and 0: the layer comes from the number stored with slot 0. Afterwards the other slots
        // move down by one.
        view->undo();
        EXPECT_TRUE(uniform(*view->layerTexture(restored % 2), state(restored)));
        for (int i = 0; i < 5; ++i) {
            // After the second undo, for example, slots 0 to 4 hold states 3, 2, 1, 1, 1: the
            // oldest copy stays in place while the rest shift past it.
            const int held = std::max(1, 5 - n - i); // slots below the oldest repeat it
            EXPECT_TRUE(uniform(*view->undoTexture(i), state(held))) << "slot " << i;
        }
    }
    // The sixth undo uses slot 0, which holds the oldest backup again.
    fillState(0, 1);
    view->undo();
    EXPECT_TRUE(uniform(*view->layer1Texture, state(1)));
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(uniform(*view->undoTexture(i), state(1)));
    // The layer numbers shift along with the textures. Backup 1 came from layer 1, so that number
    // has spread to all five places.
    EXPECT_EQ((std::array { view->act0, view->act1, view->act2, view->act3, view->act4 }), (std::array { 1, 1, 1, 1, 1 }));
}

// `clearAll` empties the undo textures but leaves the layer numbers, so a following undo still has
// a target and copies transparency into it.
TEST(MBEMetalViewUndo, ClearAllThenUndoGivesATransparentLayer)
{
    auto view = makeView(smallLayers(16));
    view->setLayer(1);
    view->setR(0.2f, 0.4f, 0.6f, 1, view->layer1Texture);
    view->createBackup();
    view->setR(0.9f, 0.9f, 0.9f, 1, view->layer1Texture);
    view->clearAll();
    // Painting the layer again after the clear shows that the final transparency comes from the
    // undo and not from `clearAll`.
    view->setR(0.3f, 0.3f, 0.3f, 1, view->layer1Texture);
    EXPECT_EQ(view->act0, 1);
    view->undo();
    EXPECT_TRUE(uniform(*view->layer1Texture, { 0, 0, 0, 0 }));
}

TEST(MBEMetalViewUndo, OutOfRangeLayersAndSlotsAreRefused)
{
    auto view = makeView(smallLayers(16));
    view->setR(1, 1, 1, 1, view->layer0Texture);
    LogCapture log;
    // A valid choice comes first, so the two refused ones must leave 2 in place and not fall back
    // to 0.
    view->setLayer(2);
    view->setLayer(4);
    view->setLayer(-1);
    EXPECT_EQ(view->activeLayer, 2);
    // `copyLayer` takes the layer, then the slot; `copyBack` takes the slot, then the layer.
    // Layers run from 0 to 3 and slots from 0 to 4, so each of these four calls has one argument
    // out of range.
    view->copyLayer(0, 5);
    view->copyLayer(4, 0);
    view->copyBack(-1, 0);
    view->copyBack(0, 7);
    EXPECT_EQ(log.lines.size(), 6u);
    EXPECT_TRUE(uniform(*view->undo0Texture, { 0, 0, 0, 0 }));
    EXPECT_TRUE(uniform(*view->layer0Texture, { 255, 255, 255, 255 }));
    // Slot 4 and layer 3 are the highest valid numbers, so the range checks must let them through.
    view->copyLayer(0, 4);
    EXPECT_TRUE(uniform(*view->undo4Texture, { 255, 255, 255, 255 }));
    view->copyBack(4, 3);
    EXPECT_TRUE(uniform(*view->layer3Texture, { 255, 255, 255, 255 }));
}

// The composition functions the next passes build on: layer 3 at the bottom,
// then 2, 1, 0 by premultiplied source-over; the transparent form drops layer 3.
TEST(MBEMetalViewShaders, CompositionStacksTheLayers)
{
    auto view = makeView(smallLayers(16));
    const std::array<std::array<float, 4>, 4> layers = { {
        { 0.2f, 0.0f, 0.0f, 0.4f }, { 0.0f, 0.3f, 0.0f, 0.5f }, { 0.0f, 0.0f, 0.1f, 0.2f }, { 0.5f, 0.5f, 0.5f, 1.0f } } };
    for (int i = 0; i < 4; ++i) {
        const auto& c = layers[static_cast<size_t>(i)];
        // setR premultiplies; hand it straight colours.
        view->setR(c[0] / c[3], c[1] / c[3], c[2] / c[3], c[3], view->layerTexture(i));
    }
    // Reads the stored texel, so the expected value starts from the same rounded bytes the shader
    // samples. The layers are uniform, so the position doesn't matter.
    auto readLayer = [&](int i) { return view->layerTexture(i)->readTexel(0, 5, 5); };
    auto over = [](float4 top, float4 below) { return top + below * (1.0f - top.w); };
    for (bool transparent : { false, true }) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        auto commands = view->commandQueue->commandBuffer();
        RenderPassDescriptor pass;
        pass.colorAttachments[0].texture = view->renderTexture;
        auto encoder = commands->renderCommandEncoder(pass);
        encoder->setRenderPipelineState(transparent ? view->pipelineComposeTransp : view->pipelineCompose);
        encoder->setVertexBuffer(view->vertexBufferFull, 0, 0);
        // The layer number is the texture index in the shader, so the stacking order depends on
        // this binding.
        for (int i = 0; i < 4; ++i) encoder->setFragmentTexture(view->layerTexture(i), i);
        encoder->setFragmentSamplerState(view->samplerState, 0);
        encoder->drawPrimitives(PrimitiveType::Triangle, 0, 6);
        encoder->endEncoding();
        commands->commit();
        float4 expected = transparent ? float4 {} : readLayer(3);
        // Works upwards from layer 2 to layer 0. Ignoring byte rounding, the opaque stack runs
        // (0.5, 0.5, 0.5, 1), (0.4, 0.4, 0.5, 1), (0.2, 0.5, 0.25, 1) and ends at (0.32, 0.3,
        // 0.15, 1); the transparent one ends at (0.2, 0.18, 0.03, 0.76).
        for (int i = 2; i >= 0; --i) expected = over(readLayer(i), expected);
        const float4 got = view->renderTexture->readTexel(0, 9, 3);
        // Half a step of 255 is the most that rounding to the nearest byte can add.
        EXPECT_NEAR(got.x, expected.x, 0.5 / 255);
        EXPECT_NEAR(got.y, expected.y, 0.5 / 255);
        EXPECT_NEAR(got.z, expected.z, 0.5 / 255);
        EXPECT_NEAR(got.w, expected.w, 0.5 / 255);
    }
}

} // namespace
} // namespace rodozidi::test
