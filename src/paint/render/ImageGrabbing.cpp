/*
 * Makes pictures of the pattern: the whole view, a thumbnail, the 3-D view, the repeating tile or
 * one layer of it. ImageGrabbing sets the order of each grab (lay out, read through the port,
 * check the result) and returns an image or an error text. The read-back port composes and samples
 * tiles on the CPU; the OpenGL ES port inherits that and takes its pictures from the view, while
 * the Metal port asks its view for everything. The pictures the ports read are turned top row
 * first before they are returned, and an empty image stands for failure.
 */
#include "paint/render/ImageGrabbing.h"

#include "gpu/ScreenLayout.h"
#include "gpu/gles/GlesView.h"
#include "gpu/metal/MBEMetalView.h"
#include "paint/render/GlesRenderBackend.h"
#include "paint/render/MyPaintView.h"
#include "paint/render/PaintViewEngine.h"
#include "platform/LocalizedStrings.h"
#include "platform/core/Log.h"
#include "platform/Paths.h"
#include "symmetry/SymmetryEngine.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>

namespace rodozidi {

// ---------------------------------------------------------------- sizes

TileInputs TileInputs::of(const SymmetryEngine& sym, double resolution)
{
    TileInputs in;
    in.resolution = resolution;
    in.exporttype = sym.exporttype;
    in.bas1 = sym.bas1;
    in.bas2 = sym.bas2;
    in.rosetteMode = sym.rosetteMode;
    in.expand = sym.expand;
    return in;
}

// One rule for both engines and the grabs: the screen layout's.
TileSize tileSize(const TileInputs& in)
{
    const layout::PixelSize s = layout::exportTileSize(in.exporttype, in.bas1, in.bas2, in.resolution, in.rosetteMode);
    return { s.width, s.height };
}

// Works like tileSize, except that expand also enters the size.
TileSize layerTileSize(const TileInputs& in)
{
    const layout::PixelSize s
        = layout::exportLayerTileSize(in.exporttype, in.bas1, in.bas2, in.resolution, in.rosetteMode, in.expand);
    return { s.width, s.height };
}

// Here q is 4 to the power of squeeze, and L and M split tileHeight * sqrt(8) in the ratio 1 to q.
// For a height of 100, squeeze 0 gives 141.42 for both, so 142 by 142 pixels; squeeze 1 gives q =
// 4, L = 56.57 and M = 226.27, so 57 by 227.
RecutSize recutSize(int tileHeight, double squeeze)
{
    RecutSize r;
    const double e = std::exp(squeeze * std::numbers::ln2);
    const double q = e * e;
    r.L = tileHeight / (1 + q) * std::sqrt(8.0);
    r.M = r.L * q;
    // Range checks come before the cast, since casting an out-of-range double to int is undefined.
    // Sides that are not finite or are below 1 become 0, which recutSqueezedTile answers with an
    // empty image. L and M themselves stay unrounded for the sampling.
    auto side = [](double v) {
        if (!std::isfinite(v) || v < 1)
            return 0;
        return v >= kMaxTileSide ? kMaxTileSide : static_cast<int>(std::ceil(v));
    };
    r.width = side(r.L);
    r.height = side(r.M);
    return r;
}

// Redraws a squeezed tile as an upright rectangle: copies of the tile are laid on a sheared grid,
// turned by an eighth of a turn and cut to L by M. It works backwards from each output pixel to
// the source pixel that covers it, without interpolation.
RGBAImage recutSqueezedTile(const RGBAImage& tile, double squeeze)
{
    if (!tile.valid())
        return {};
    const RecutSize r = recutSize(tile.height, squeeze);
    if (r.width <= 0 || r.height <= 0)
        return {};
    const double tw = tile.width, th = tile.height, L = r.L, M = r.M;
    // The context turns the drawing by -pi/4 about (0, M) and moves it by
    // (L / 2, 0): a drawn point p lands on R(p - (0, M)) + (L / 2, M). Each
    // output pixel goes back through the inverse.
    const double angle = static_cast<double>(-0.7853982f);
    const double c = std::cos(angle), s = std::sin(angle);
    // How far neighbouring copies slide against each other. With squeeze 0, L / sqrt(2) equals the
    // tile height and the slide is 0, a plain grid; with squeeze 1 and a height of 100 it is 40 -
    // 100 = -60.
    const double step = L / std::sqrt(2.0) - th;
    // Starts fully transparent, so a pixel that no copy covers stays that way.
    RGBAImage out { r.width, r.height, std::vector<uint8_t>(static_cast<size_t>(r.width) * r.height * 4, 0) };
    for (int Y = 0; Y < r.height; ++Y)
        for (int X = 0; X < r.width; ++X) {
            // The 0.5 samples at pixel centres; subtracting (L / 2, M) undoes the move before the
            // turn is undone.
            const double ux = X + 0.5 - L / 2, uy = Y + 0.5 - M;
            // R^-1 is the turn by +pi/4.
            const double px = c * ux + s * uy, py = -s * ux + c * uy + M;
            // Later draws lie on top: search from the last one back.
            for (int i = 2; i >= -2; --i) {
                bool hit = false;
                for (int j = 2; j >= -2; --j) {
                    // Lower left corner of copy (i, j) in drawing coordinates. A step in i moves
                    // one tile width across and the slide along y; a step in j moves one tile
                    // height along y and the slide across.
                    const double x0 = i * tw + j * step, y0 = (M - th) + i * step + j * th;
                    const double lx = px - x0, ly = py - y0;
                    if (lx < 0 || ly < 0 || lx >= tw || ly >= th)
                        continue;
                    const int sx = std::min(static_cast<int>(lx), tile.width - 1);
                    const int sy = std::min(static_cast<int>(ly), tile.height - 1);
                    const uint8_t* src = tile.pixels.data() + (static_cast<size_t>(sy) * tile.width + sx) * 4;
                    std::copy(src, src + 4, out.pixels.data() + (static_cast<size_t>(Y) * r.width + X) * 4);
                    // The break leaves only the j loop; hit ends the i loop too, so that an
                    // earlier copy lying underneath cannot overwrite this pixel.
                    hit = true;
                    break;
                }
                if (hit)
                    break;
            }
        }
    return out;
}

// Writes the two lattice vectors as four comma-separated numbers with six decimals: (1, 0) and
// (0.5, 2) give "1.000000,0.000000,0.500000,2.000000".
std::string postitionData(Point bas1, Point bas2)
{
    char text[256];
    std::snprintf(text, sizeof text, "%f,%f,%f,%f", bas1.x, bas1.y, bas2.x, bas2.y);
    return text;
}

// ---------------------------------------------------------------- saving

std::string savePictureToPicturesFolder(const RGBAImage& image)
{
    // The result is an error text, and an empty one means the picture was written. takePicture
    // relies on that from its saver.
    if (!image.valid())
        return "no picture to save";
    const std::string folder = Paths::picturesFolder();
    // The error_code overloads report through ec, so a folder that cannot be read ends in a
    // message and not in an exception.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return "no Pictures folder: " + folder;
    // QImage wraps the pixel buffer without copying it, so image has to outlive picture. The row
    // length is given because the rows are packed.
    const QImage picture(image.pixels.data(), image.width, image.height, image.width * 4,
        QImage::Format_RGBA8888_Premultiplied);
    const std::string stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss").toStdString();
    std::string path;
    // The stamp is only as fine as a second. The first picture in a second gets no suffix, the
    // next ones -1, -2 and so on, so a quick series does not overwrite itself.
    for (int n = 0; n < 1000; ++n) {
        char suffix[16] = "";
        if (n > 0)
            std::snprintf(suffix, sizeof suffix, "-%d", n);
        path = folder;
        path.append("/rodozidi-").append(stamp).append(suffix).append(".png");
        if (!std::filesystem::exists(path, ec))
            break;
    }
    // The conversion divides the colours by their alpha again, since PNG stores straight alpha and
    // the pixels are premultiplied.
    if (!picture.convertToFormat(QImage::Format_ARGB32).save(QString::fromStdString(path), "PNG"))
        return "could not write " + path;
    return {};
}

// ---------------------------------------------------------------- grabs

ImageGrabbing::ImageGrabbing(ImageGrabPort& port, const SymmetryEngine& sym, std::function<double()> resolution)
    : m_port(port)
    , m_sym(sym)
    , m_resolution(std::move(resolution))
{
}

// The resolution is asked for at each grab, so a change since construction counts; without a
// function it is 1.
TileInputs ImageGrabbing::inputs() const { return TileInputs::of(m_sym, m_resolution ? m_resolution() : 1.0); }

// Every grab's image passes through here, so an empty one becomes a logged failure that names the
// kind of picture.
GrabResult ImageGrabbing::checked(RGBAImage image, const char* what) const
{
    if (!image.valid()) {
        logError("Could not grab the %s", what);
        return GrabResult::failure(std::string("the back end made no ") + what);
    }
    return { std::move(image), {} };
}

GrabResult ImageGrabbing::glToUIImage()
{
    m_port.relayout();
    return checked(m_port.fullImage(), "picture");
}

GrabResult ImageGrabbing::glToUIImageTransp()
{
    if (!m_port.transparentPictures())
        return GrabResult::failure("this engine has no transparent pictures");
    m_port.setTranspFlag(true);
    m_port.relayout();
    RGBAImage image = m_port.fullImage();
    // The flag goes back and the view is laid out opaque again before the image is checked, so a
    // failed grab does not leave the screen transparent.
    m_port.setTranspFlag(false);
    m_port.relayout();
    return checked(std::move(image), "transparent picture");
}

GrabResult ImageGrabbing::glToUIImageThumb()
{
    m_port.relayout();
    return checked(m_port.fullImageThmb(), "thumbnail");
}

GrabResult ImageGrabbing::glToUIImageSphere() { return glToUIImageSphere(false); }

GrabResult ImageGrabbing::glToUIImageSphereTransp() { return glToUIImageSphere(true); }

GrabResult ImageGrabbing::glToUIImageSphere(bool /*transparent*/)
{
    // The 3-D passes draw their own background; the flag reaches no pass.
    m_port.relayout();
    return checked(m_port.fullImageSpecial(), "3-D picture");
}

GrabResult ImageGrabbing::glToUIImageThumbSphere()
{
    m_port.relayout();
    return checked(m_port.fullImageSpecialThmb(), "3-D thumbnail");
}

GrabResult ImageGrabbing::glToUIImageTile()
{
    // Prepares the tile in the port, which has to happen before fullTile reads it.
    m_port.weakRelayoutTile();
    const TileInputs in = inputs();
    const TileSize size = tileSize(in);
    GrabResult tile = checked(
        m_port.fullTile(in.exporttype, static_cast<float>(size.width), static_cast<float>(size.height)), "tile");
    // Returning here keeps the "tile" error; going on would report a failed re-cut instead.
    if (!tile.ok())
        return tile;
    // Only groups 4 and 8 are re-cut, and with squeeze 0 their tile is returned as it was read.
    if ((m_sym.group == 4 || m_sym.group == 8) && m_sym.squeeze != 0)
        return checked(recutSqueezedTile(tile.image, m_sym.squeeze), "re-cut tile");
    return tile;
}

GrabResult ImageGrabbing::glToUIImageTileTransp()
{
    if (!m_port.transparentPictures())
        return GrabResult::failure("this engine has no transparent tiles");
    m_port.setTranspFlag(true);
    m_port.present();
    // Failures come back as a result and not as an early exit, so the two lines that restore the
    // opaque view run either way.
    GrabResult tile = glToUIImageTile();
    m_port.setTranspFlag(false);
    m_port.present();
    return tile;
}

// Nothing is laid out here: the Metal port brings its layers up to date in fullTileLayer, and the
// read-back port reads the layer image directly. The port decides the highest layer allowed.
GrabResult ImageGrabbing::glToUIImageTileLayer(int layer)
{
    if (layer < 0 || layer > m_port.maxTileLayer())
        return GrabResult::failure("no paint layer " + std::to_string(layer));
    const TileInputs in = inputs();
    const TileSize size = layerTileSize(in);
    return checked(
        m_port.fullTileLayer(in.exporttype, static_cast<float>(size.width), static_cast<float>(size.height), layer),
        "layer tile");
}

bool ImageGrabbing::takePicture()
{
    // host and saver are both optional. Without a host there is no flash and no alert, but errors
    // are still logged; without a saver the call fails.
    if (host)
        host->flash();
    const GrabResult picture = glToUIImage();
    std::string error = picture.ok() ? std::string {} : picture.error;
    // An empty error carries success through both stages: the saver runs only if the grab worked,
    // and its own text then decides the outcome.
    if (error.empty())
        error = saver ? saver(picture.image) : std::string("nowhere to save the picture");
    if (error.empty())
        return true;
    logError("Could not save the picture: %s", error.c_str());
    if (host)
        host->showAlert(localized("PhotoFailedHead"), localized("PhotoFailedText"), "OK");
    return false;
}

std::string ImageGrabbing::postitionData() const { return rodozidi::postitionData(m_sym.bas1, m_sym.bas2); }

// ---------------------------------------------------------------- read-back port

namespace {

// Framebuffers keep their bottom row first; pictures start at the top.
RGBAImage topRowFirst(RGBAImage image) { return flippedRows(std::move(image)); }

} // namespace

LayerReadbackGrabPort::LayerReadbackGrabPort(PaintViewEngine& engine) : m_engine(engine) {}

void LayerReadbackGrabPort::relayout() { m_engine.relayout(); }

// Has no lighter way to show a frame than a full layout, so this is the same as relayout.
void LayerReadbackGrabPort::present() { m_engine.relayout(); }

// Cuts a width by height tile out of a square layer. With a lattice, each tile pixel may be moved
// by whole lattice vectors until it falls inside the layer, because the pattern repeats there; the
// sampling takes the nearest pixel.
RGBAImage LayerReadbackGrabPort::tileFrom(const RGBAImage& layer, float width, float height)
{
    const int W = static_cast<int>(width), H = static_cast<int>(height);
    if (!layer.valid() || W <= 0 || H <= 0 || W > kMaxTileSide || H > kMaxTileSide)
        return {};
    const SymmetryEngine& sym = m_engine.symmetry();
    // The width serves as the side in both directions, so the layer has to be square.
    const int S = layer.width;
    // Layer pixels per drawing unit; the tile has the layer's pixel scale.
    const double k = m_engine.resolution() * sym.expand;
    const Point B1 = sym.bas1 * k, B2 = sym.bas2 * k;
    const double det = B1.x * B2.y - B1.y * B2.x;
    // A zero determinant means parallel or missing lattice vectors, which cannot be solved for
    // steps. Then, as for a rosette, pixels are copied straight across.
    const bool lattice = !sym.rosetteMode && det != 0 && std::isfinite(det);
    RGBAImage out { W, H, std::vector<uint8_t>(static_cast<size_t>(W) * H * 4, 0) };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Tile row y from layer row y; the whole tile turns upright at the end.
            double px = x + 0.5, py = y + 0.5;
            if (lattice) {
                // Into the layer's window by whole lattice steps.
                const double u = (B2.y * px - B2.x * py) / det, v = (-B1.y * px + B1.x * py) / det;
                // The layer's centre in lattice coordinates, solved by Cramer's rule in the same
                // way as u and v for the pixel.
                const double cu = (B2.y * (S / 2.0) - B2.x * (S / 2.0)) / det;
                const double cv = (-B1.y * (S / 2.0) + B1.x * (S / 2.0)) / det;
                // Whole steps that bring the pixel near the layer's centre. With S = 1000 and
                // vectors (100, 0) and (0, 100), pixel centre (0.5, 0.5) has u = 0.005 and cu = 5,
                // so ku = -5. The search below starts two steps further, at (700.5, 700.5), and
                // takes it because it lies inside; any copy inside the layer shows the same point
                // of the pattern.
                const double ku = std::round(u - cu), kv = std::round(v - cv);
                bool found = false;
                for (int du = -2; du <= 2 && !found; ++du)
                    for (int dv = -2; dv <= 2 && !found; ++dv) {
                        const double qx = px - (ku + du) * B1.x - (kv + dv) * B2.x;
                        const double qy = py - (ku + du) * B1.y - (kv + dv) * B2.y;
                        if (qx >= 0 && qy >= 0 && qx < S && qy < S) {
                            px = qx;
                            py = qy;
                            found = true;
                        }
                    }
                // When none of the 25 candidates lies inside the layer, the pixel stays
                // transparent.
                if (!found)
                    continue;
            } else if (px >= S || py >= S) {
                continue;
            }
            const int sx = std::min(static_cast<int>(px), S - 1), sy = std::min(static_cast<int>(py), S - 1);
            const uint8_t* src = layer.pixels.data() + (static_cast<size_t>(sy) * S + sx) * 4;
            std::copy(src, src + 4, out.pixels.data() + (static_cast<size_t>(y) * W + x) * 4);
        }
    return out;
}

RGBAImage LayerReadbackGrabPort::fullTile(int /*exportType*/, float width, float height)
{
    // The layers composed as the screen shows them: the background, then 0 to 2.
    RGBAImage composed;
    for (int layer : { 3, 0, 1, 2 }) {
        if (layer == 3 && m_transparent)
            continue;
        RGBAImage img = m_engine.layerImage(layer);
        // One unreadable layer gives up the whole tile, so that no picture comes out with a layer
        // missing.
        if (!img.valid())
            return {};
        // The first layer read sets the size. Layer 3 is taken over as it is and needs no
        // blending; in a transparent tile layer 0 comes first, so the base is zeroed and layer 0
        // is then blended onto it.
        if (!composed.valid()) {
            composed = img;
            if (layer != 3)
                std::fill(composed.pixels.begin(), composed.pixels.end(), 0);
            else
                continue;
        }
        // Source over destination for premultiplied colours, alpha included; 127 rounds the
        // division and min caps the sum. A source of 100 with alpha 128 over 200 gives 100 + (200
        // * 127 + 127) / 255 = 200. Offsets from img index composed, so the layers must be equal
        // in size.
        for (size_t i = 0; i + 3 < img.pixels.size(); i += 4) {
            const int inv = 255 - img.pixels[i + 3];
            for (int c = 0; c < 4; ++c)
                composed.pixels[i + c] = static_cast<uint8_t>(
                    std::min(255, img.pixels[i + c] + (composed.pixels[i + c] * inv + 127) / 255));
        }
    }
    // The flip comes last because tileFrom works in the layer's own row order.
    return topRowFirst(tileFrom(composed, width, height));
}

RGBAImage LayerReadbackGrabPort::fullTileLayer(int /*exportType*/, float width, float height, int layer)
{
    if (layer < 0 || layer > 3)
        return {};
    return topRowFirst(tileFrom(m_engine.layerImage(layer), width, height));
}

// ---------------------------------------------------------------- OpenGL ES view port

GlesViewGrabPort::GlesViewGrabPort(PaintViewEngine& engine, GlesRenderBackend& backend)
    : LayerReadbackGrabPort(engine)
    , m_backend(backend)
{
}

// Runs read on the GL thread, where the context is current, and waits for pic to be filled in.
// Without a view, or with an empty read, the result is an empty image that ImageGrabbing::checked
// reports.
RGBAImage GlesViewGrabPort::picture(const std::function<GlesPicture(GlesReadBack&)>& read)
{
    if (!m_backend.view)
        return {};
    GlesPicture pic;
    m_backend.perform([&] { pic = read(m_backend.view->readBack); });
    if (pic.empty())
        return {};
    return topRowFirst({ pic.width, pic.height, std::move(pic.pixels) });
}

RGBAImage GlesViewGrabPort::fullImage()
{
    return picture([](GlesReadBack& r) { return r.glToUIImage(); });
}

RGBAImage GlesViewGrabPort::fullImageThmb()
{
    return picture([](GlesReadBack& r) { return r.glToUIImageThumb(); });
}

RGBAImage GlesViewGrabPort::fullImageSpecial()
{
    return picture([](GlesReadBack& r) { return r.glToUIImageSphere(); });
}

RGBAImage GlesViewGrabPort::fullImageSpecialThmb()
{
    return picture([](GlesReadBack& r) { return r.glToUIImageThumbSphere(); });
}

// ---------------------------------------------------------------- Metal view port

MetalViewGrabPort::MetalViewGrabPort(MyPaintView& engine) : m_engine(engine) {}

void MetalViewGrabPort::relayout()
{
    m_engine.relayout();
    // Pictures are drawn from the composition of a presented frame.
    if (MBEMetalView* view = m_engine.mview())
        view->present();
}

// Shows a frame without laying the engine out again, which is enough after setTranspFlag because
// only the view's flag has changed.
void MetalViewGrabPort::present()
{
    if (MBEMetalView* view = m_engine.mview())
        view->present();
}

void MetalViewGrabPort::weakRelayoutTile()
{
    MBEMetalView* view = m_engine.mview();
    if (!view)
        return;
    // Strokes still batched belong in the tile, which samples the composite.
    m_engine.weakRelayout();
    // The composite is made first, then the layout is reset and the export tile staged with the
    // current group and relief settings. The fullTile call that follows depends on this staging.
    view->composeToTileInt();
    const PaintViewProperties& p = m_engine.properties();
    view->resetLayout();
    view->stageExportTile(m_engine.symmetry().group,
        layout::reliefFromEngine(p.emboss, p.embossSensivity, p.embossDepth, p.embossSource, p.embossPhong, p.embossX,
            p.embossY));
}

// Only passes the flag on; the change shows once the caller lays out or presents.
void MetalViewGrabPort::setTranspFlag(bool flag)
{
    if (MBEMetalView* view = m_engine.mview())
        view->setTranspFlag(flag);
}

RGBAImage MetalViewGrabPort::fullImage()
{
    MBEMetalView* view = m_engine.mview();
    return view ? topRowFirst(view->fullImage(0.2f)) : RGBAImage {};
}

RGBAImage MetalViewGrabPort::fullImageThmb()
{
    MBEMetalView* view = m_engine.mview();
    return view ? topRowFirst(view->fullImageThmb()) : RGBAImage {};
}

RGBAImage MetalViewGrabPort::fullImageSpecial()
{
    MBEMetalView* view = m_engine.mview();
    return view ? topRowFirst(view->fullImageSpecial()) : RGBAImage {};
}

RGBAImage MetalViewGrabPort::fullImageSpecialThmb()
{
    MBEMetalView* view = m_engine.mview();
    return view ? topRowFirst(view->fullImageSpecialThmb()) : RGBAImage {};
}

RGBAImage MetalViewGrabPort::fullTile(int exportType, float width, float height)
{
    MBEMetalView* view = m_engine.mview();
    return view ? topRowFirst(view->fullTile(exportType, width, height)) : RGBAImage {};
}

RGBAImage MetalViewGrabPort::fullTileLayer(int exportType, float width, float height, int layer)
{
    MBEMetalView* view = m_engine.mview();
    if (!view)
        return {};
    // No weakRelayoutTile call precedes a layer grab, so strokes still batched are brought into
    // the layer here, before it is read.
    m_engine.weakRelayout();
    return topRowFirst(view->fullTile(exportType, width, height, layer));
}

} // namespace rodozidi
