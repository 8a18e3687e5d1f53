// The images a paint engine hands out: the picture as the screen shows it
// (with or without background), its thumbnail, the 3-D or hyperbolic picture,
// one repeat tile of the composed pattern or of one paint layer, the snapshot
// saved to the Pictures folder, and the lattice basis as text. The tile size
// rule and the re-cut of squeezed centred tiles are the same in both engines;
// the images themselves come from the engine's back end (ImageGrabPort).
#pragma once

#include "gpu/ScreenLayout.h"
#include "gpu/RGBAImage.h"
#include "platform/core/Geometry.h"

#include <functional>
#include <string>

namespace rodozidi {

class GlesReadBack;
class GlesRenderBackend;
class MyPaintView;
class PaintViewEngine;
struct GlesPicture;
class SymmetryEngine;

// An image grab: the image, or why there is none.
struct GrabResult {
    RGBAImage image;
    std::string error;

    bool ok() const { return error.empty() && image.valid(); }
    static GrabResult failure(std::string why) { return { {}, std::move(why) }; }
};

// What the tile size depends on.
struct TileInputs {
    double resolution { 1 };
    int exporttype { 0 };
    Point bas1;
    Point bas2;
    bool rosetteMode { false };
    double expand { 2 };

    static TileInputs of(const SymmetryEngine& sym, double resolution);
};

struct TileSize {
    int width { 0 };
    int height { 0 };
    bool operator==(const TileSize&) const = default;
};

// The largest tile side a back end is asked for.
inline constexpr int kMaxTileSide = layout::kMaxTileSide;

// Whole pixels of the composed tile; sides that a sheared, negative, huge or
// broken basis would make are made positive and kept within 1..kMaxTileSide.
TileSize tileSize(const TileInputs& in);
// The same with the expand factor of the layer tiles (none for rosettes).
TileSize layerTileSize(const TileInputs& in);

// The re-cut of a squeezed centred tile th pixels high: the context is
// L = th / (1 + q) * sqrt(8) wide and M = L * q high, q = 4 ^ squeeze.
struct RecutSize {
    double L { 0 };
    double M { 0 };
    int width { 0 };  // pixels of the answered image
    int height { 0 };
};
RecutSize recutSize(int tileHeight, double squeeze);
// The tile drawn 5 x 5 times into the turned context; empty when the sizes
// are out of range.
RGBAImage recutSqueezedTile(const RGBAImage& tile, double squeeze);

// The lattice basis as "%f,%f,%f,%f" (bas1.x, bas1.y, bas2.x, bas2.y).
std::string postitionData(Point bas1, Point bas2);

// The back end's side of the grabs (the Metal view, the OpenGL ES
// framebuffers). Images are RGBA, top row first, upright as the screen shows
// the drawing; an empty image means the back end could not make it.
class ImageGrabPort {
public:
    virtual ~ImageGrabPort() = default;
    virtual void relayout() = 0;
    virtual void present() = 0;
    // Lays the tile quads of the current pattern out, without presenting.
    virtual void weakRelayoutTile() = 0;
    virtual void setTranspFlag(bool flag) = 0;
    // The OpenGL ES engine has no transparent pictures.
    virtual bool transparentPictures() const = 0;
    // The highest paint layer a layer tile may name (2 Metal, 3 OpenGL ES).
    virtual int maxTileLayer() const = 0;
    virtual RGBAImage fullImage() = 0;
    virtual RGBAImage fullImageThmb() = 0;
    virtual RGBAImage fullImageSpecial() = 0;
    virtual RGBAImage fullImageSpecialThmb() = 0;
    virtual RGBAImage fullTile(int exportType, float width, float height) = 0;
    virtual RGBAImage fullTileLayer(int exportType, float width, float height, int layer) = 0;
};

// Where takePicture shows its flash and its failure.
class SnapshotHost {
public:
    virtual ~SnapshotHost() = default;
    // A white view over the paint view that fades out in 0.3 s.
    virtual void flash() = 0;
    virtual void showAlert(const std::string& title, const std::string& message, const std::string& button) = 0;
};

// Saves a picture; answers an error text, empty on success.
using PictureSaver = std::function<std::string(const RGBAImage& image)>;
// Writes the picture as a new PNG file into the user's Pictures folder.
std::string savePictureToPicturesFolder(const RGBAImage& image);

class ImageGrabbing {
public:
    ImageGrabbing(ImageGrabPort& port, const SymmetryEngine& sym, std::function<double()> resolution);

    GrabResult glToUIImage();
    GrabResult glToUIImageTransp();
    GrabResult glToUIImageThumb();
    GrabResult glToUIImageSphere();
    GrabResult glToUIImageSphereTransp();
    GrabResult glToUIImageSphere(bool transparent);
    GrabResult glToUIImageThumbSphere();
    GrabResult glToUIImageTile();
    GrabResult glToUIImageTileTransp();
    GrabResult glToUIImageTileLayer(int layer);

    // Flash, picture, save; a failure shows the alert of "PhotoFailedHead"
    // and "PhotoFailedText". Answers whether the picture was saved.
    bool takePicture();
    std::string postitionData() const;

    SnapshotHost* host { nullptr };
    PictureSaver saver { savePictureToPicturesFolder };

private:
    TileInputs inputs() const;
    GrabResult checked(RGBAImage image, const char* what) const;

    ImageGrabPort& m_port;
    const SymmetryEngine& m_sym;
    std::function<double()> m_resolution;
};

// A grab port over a paint engine's layer read-back: composed tiles and
// layer tiles made on the CPU from the layers, no screen pictures. Serves
// until the back end renders the export images itself.
class LayerReadbackGrabPort : public ImageGrabPort {
public:
    explicit LayerReadbackGrabPort(PaintViewEngine& engine);

    void relayout() override;
    void present() override;
    // Tiles are cut from the layers when they are asked for.
    void weakRelayoutTile() override {}
    void setTranspFlag(bool flag) override { m_transparent = flag; }
    // Tiles honour the transparent flag.
    bool transparentPictures() const override { return true; }
    int maxTileLayer() const override { return 3; }
    RGBAImage fullImage() override { return {}; }
    RGBAImage fullImageThmb() override { return {}; }
    RGBAImage fullImageSpecial() override { return {}; }
    RGBAImage fullImageSpecialThmb() override { return {}; }
    RGBAImage fullTile(int exportType, float width, float height) override;
    RGBAImage fullTileLayer(int exportType, float width, float height, int layer) override;

private:
    RGBAImage tileFrom(const RGBAImage& layer, float width, float height);

    PaintViewEngine& m_engine;
    bool m_transparent { false };
};

// The grab port of the OpenGL ES engine: pictures read from its on-screen
// framebuffer, tiles from the layers.
class GlesViewGrabPort final : public LayerReadbackGrabPort {
public:
    GlesViewGrabPort(PaintViewEngine& engine, GlesRenderBackend& backend);

    bool transparentPictures() const override { return false; }
    RGBAImage fullImage() override;
    RGBAImage fullImageThmb() override;
    RGBAImage fullImageSpecial() override;
    RGBAImage fullImageSpecialThmb() override;

private:
    RGBAImage picture(const std::function<GlesPicture(GlesReadBack&)>& read);

    GlesRenderBackend& m_backend;
};

// The grab port of the Metal engine: the Metal view renders every image at
// its export sizes.
class MetalViewGrabPort final : public ImageGrabPort {
public:
    explicit MetalViewGrabPort(MyPaintView& engine);

    void relayout() override;
    void present() override;
    void weakRelayoutTile() override;
    void setTranspFlag(bool flag) override;
    bool transparentPictures() const override { return true; }
    int maxTileLayer() const override { return 2; }
    RGBAImage fullImage() override;
    RGBAImage fullImageThmb() override;
    RGBAImage fullImageSpecial() override;
    RGBAImage fullImageSpecialThmb() override;
    RGBAImage fullTile(int exportType, float width, float height) override;
    RGBAImage fullTileLayer(int exportType, float width, float height, int layer) override;

private:
    MyPaintView& m_engine;
};

} // namespace rodozidi
