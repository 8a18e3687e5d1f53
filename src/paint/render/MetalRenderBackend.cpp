/*
 * Draws the paint layers and the screen through one MBEMetalView and acts as host of the sphere
 * and disc views. Brush vertices gather in the view, and operations that fill, back up or read
 * layers flush them first. A screen frame lays out the tiles and sets the mode, then either places
 * markers and presents, or hands over to the sphere view, whose host callbacks here do the
 * presenting. Last, the presented texture is brought into a shared RGBA frame with a serial number
 * and a list of changed boxes.
 */
#include "paint/render/MetalRenderBackend.h"

#include "gpu/ScreenLayout.h"
#include "gpu/gles/GlesImage.h"
#include "gpu/metal/MBEMetalView.h"
#include "gpu/metal/Texture.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace rodozidi {

namespace {


std::optional<RGBAImage> bundleImage(const std::string& name)
{
    auto image = readBundleImage(name);
    if (!image)
        return std::nullopt;
    return RGBAImage { image->width, image->height, std::move(image->pixels) };
}

} // namespace

MetalRenderBackend::MetalRenderBackend(Rect frame, double resolution, double screenScale, Size screenBounds)
{
    // Written as a negated test so that a zero, negative or NaN side makes the frame's own size
    // stand in.
    if (!(screenBounds.width > 0 && screenBounds.height > 0))
        screenBounds = frame.size;
    MBEMetalViewSettings settings;
    settings.iPhone = UserDefaults::standard().boolForKey("iPhone");
    // The side is 512 texels per unit of resolution, rounded down: 1.5 gives 768, and a resolution
    // too small for one texel still gives 1.
    settings.layerSide = std::max(1, static_cast<int>(std::floor(512 * resolution)));
    settings.images = bundleImage;
    // The view has to exist before the sphere and disc get their host, because callbacks such as
    // meshChanged draw through it without a null test.
    view = std::make_unique<MBEMetalView>(frame, settings);
    sphere.setHost(this);
    sphere.iPhone = settings.iPhone;
    sphere.mainScreenBounds = screenBounds;
    sphere.explicitInitSphereGeometry(screenScale);
    disc.setHost(this);
    disc.iPhone = settings.iPhone;
    disc.mainScreenBounds = screenBounds;
}

MetalRenderBackend::~MetalRenderBackend() = default;

int MetalRenderBackend::layerSide() const { return view->layerSide(); }

void MetalRenderBackend::setLayer(int layer)
{
    // The pending batch belongs to the layer it was drawn for.
    if (layer != view->activeLayer)
        flushBrush();
    view->setLayer(layer);
}

int MetalRenderBackend::layer() const { return view->activeLayer; }

void MetalRenderBackend::setBrushTexture(const RGBAImage& image)
{
    // Vertices already gathered are drawn before the brush image changes.
    flushBrush();
    view->changeBrushTexture(image);
}

void MetalRenderBackend::setBrushColor(float r, float g, float b, float a)
{
    view->setR(double(r), double(g), double(b), double(a));
}

void MetalRenderBackend::setGlow(bool on) { view->setGlow(on); }
void MetalRenderBackend::setEraser(bool on) { view->setEraser(on); }
void MetalRenderBackend::drawBrush(const float* clipVertices, int count) { view->drawArr(clipVertices, count); }

void MetalRenderBackend::flushBrush()
{
    // Without cached vertices nothing happens, so callers may flush as often as they like.
    if (view->cashedvertexcount > 0)
        view->exitDraw();
}

void MetalRenderBackend::fillLayer(int layer, float r, float g, float b, float a)
{
    flushBrush();
    view->setR(r, g, b, a, view->layerTexture(layer));
}

void MetalRenderBackend::clearAll()
{
    flushBrush();
    view->clearAll();
}

void MetalRenderBackend::createBackup()
{
    flushBrush();
    view->createBackup();
}

void MetalRenderBackend::restoreBackup()
{
    flushBrush();
    view->undo();
}

void MetalRenderBackend::setPaperTexture(const std::string& name)
{
    view->setBackTextureByName(name);
}

RGBAImage MetalRenderBackend::readLayer(int layer)
{
    // The layer's texture must hold the pending strokes before it is copied.
    flushBrush();
    auto texture = view->layerTexture(layer);
    if (!texture)
        return {};
    const int S = view->layerSide();
    // Rows are packed without padding, four bytes a texel, which the stride of S * 4 below relies
    // on. The bytes keep the texture's channel order, unlike the swapped drawables in
    // refreshFrame.
    RGBAImage out { S, S, std::vector<uint8_t>(static_cast<size_t>(S) * static_cast<size_t>(S) * 4) };
    texture->getBytes(out.pixels.data(), static_cast<size_t>(S) * 4, mtl::Region::make2D(0, 0, S, S), 0);
    return out;
}

void MetalRenderBackend::layoutTiles(const ScreenState& s)
{
    flushBrush();
    view->setBackColor(Color::black());
    const layout::Relief relief = layout::reliefFromEngine(s.emboss, s.embossSensivity, s.embossDepth, s.embossSource,
        s.embossPhong, s.embossX, s.embossY);
    view->layoutTiles(layout::layoutQuads(s.shiftpoints, s.shiftpointsindex, s.globalTrafo, s.expand, s.group), relief);
}

int MetalRenderBackend::screenMode(const ScreenState& s)
{
    // The order of the tests decides: without showSphere the other flags do not count, and a state
    // with both showHyperbolic and egg gives 2.
    if (!s.showSphere)
        return 0;
    if (s.showHyperbolic)
        return 2;
    if (s.egg)
        return s.portrait ? 4 : 3;
    return 1;
}

std::optional<Point> MetalRenderBackend::placeMarkers(const ScreenState& s)
{
    // All four slots are emptied first, or a marker of the previous frame would stay when this
    // state no longer places it.
    view->clearMark1();
    view->clearMark2();
    view->clearMark3();
    view->clearMark4();
    if (s.geomode) {
        view->drawDotAt(s.nibble1, 0, 0, false, 1, s.rodozidiScale, s.globalTrafo, s.localSymAng);
        view->drawDotAt(s.nibble2, 0, 0, false, 2, s.rodozidiScale, s.globalTrafo, s.localSymAng);
    }
    if (s.fullBlock || !s.localSymMode || !(s.localSymEdit || s.localSymFaint))
        return std::nullopt;
    // Editing wins: with both flags set the markers are drawn at full strength.
    const bool faint = s.localSymFaint && !s.localSymEdit;
    view->drawDotAt(s.nibble3, s.localSymN, s.localSymMir ? 1 : 0, faint, 3, s.rodozidiScale, s.globalTrafo,
        s.localSymAng);
    const Point centre = layout::secondaryCentre(s.nibble3, s.localSymSubR, s.localSymAng);
    if (s.localSymSubN > 1)
        view->drawDotAt(centre, s.localSymSubN, 2, faint, 4, s.rodozidiScale, s.globalTrafo, s.localSymAng);
    return centre;
}

std::vector<float> MetalRenderBackend::sphereTexCoords(const SolidMesh& mesh, int sphereType, int group,
    int densityFactor)
{
    std::vector<float> out(static_cast<size_t>(2 * mesh.vertexCount()));
    for (int i = 0; i < mesh.vertexCount(); ++i) {
        const Point p = SolidMesh::texturePatternPoint(sphereType, group, densityFactor, mesh.texCoord(i));
        out[static_cast<size_t>(2 * i)] = static_cast<float>(p.x / 256.0);
        // The vertical axis is flipped while scaling: a pattern point (64, 64) becomes (0.25,
        // 0.75).
        out[static_cast<size_t>(2 * i + 1)] = static_cast<float>(1.0 - p.y / 256.0);
    }
    return out;
}

void MetalRenderBackend::meshChanged(const SolidMesh& mesh)
{
    // The coordinates are kept in the member so that resendMesh can send them again without
    // working them out.
    m_sphereUV = sphereTexCoords(mesh, sphere.sphereType, sphere.group, sphere.densityFactor());
    view->drawSphere(mesh.positions(), m_sphereUV.data(), mesh.vertexCount());
}

void MetalRenderBackend::resendMesh()
{
    const SolidMesh& mesh = sphere.mesh();
    // Another view may have rebuilt the shared mesh since: then its
    // coordinates are made anew.
    if (m_sphereUV.size() != static_cast<size_t>(2 * mesh.vertexCount())) {
        meshChanged(mesh);
        return;
    }
    view->drawSphere(mesh.positions(), m_sphereUV.data(), mesh.vertexCount());
}

void MetalRenderBackend::drawSphereFrame(const SphereFrame& frame)
{
    // The frame carries the orientation transposed; the Metal view takes its
    // rows, so that the ball shows what the touch mapping finds under a finger.
    float rows[9];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rows[3 * r + c] = frame.rotation[3 * c + r];
    // Rotation, scale, shift and mode are all set before present, which draws with them.
    view->setSphereDataRot(rows, static_cast<float>(frame.scale), frame.shift, frame.shifty);
    view->setMode(frame.mode);
    view->present();
}

void MetalRenderBackend::drawHyperbolicFrame(bool screen, bool transparent)
{
    // The disc prepares the frame; presentHypFrame is the callback that passes it to the view.
    disc.drawFrameMeshHyp(screen, transparent);
}

void MetalRenderBackend::presentHypFrame(const HypFrame& frame)
{
    view->setMode(2);
    view->sethypData(frame.hypType, frame.trafo[0], frame.trafo[1], frame.trafo[2], frame.trafo[3], frame.mask,
        frame.sc, frame.shift, frame.shifty);
    view->present();
}

void MetalRenderBackend::startDisplayLink(std::int64_t)
{
    // No timer is started here: the wish to spin goes to whoever set onSpin, and is dropped when
    // nobody did.
    if (onSpin)
        onSpin(true);
}

void MetalRenderBackend::stopDisplayLink()
{
    if (onSpin)
        onSpin(false);
}

void MetalRenderBackend::setDidRotate() { UserDefaults::standard().setBool("didRotate", true); }

PresentResult MetalRenderBackend::present(const ScreenState& s) { return frame(s, true); }

PresentResult MetalRenderBackend::weakPresent(const ScreenState& s) { return frame(s, false); }

std::optional<Size> MetalRenderBackend::framePoints() const { return Size { 1024, 768 }; }

// Serves present and weakPresent. The compose flag matters only in the marker branch, since disc
// and solid frames are presented by their callbacks in both cases.
PresentResult MetalRenderBackend::frame(const ScreenState& s, bool compose)
{
    layoutTiles(s);
    view->setMode(screenMode(s));
    disc.fullBlock = s.fullBlock;
    PresentResult out;
    // While animating, a disc or solid state falls through to the last branch: the mode set above
    // stays, but the sphere view's drawFrame is not called.
    if (s.showSphere && s.showHyperbolic && !s.animating) {
        drawDiscFrame(s);
    } else if (s.showSphere && !s.animating) {
        // No markers on the solid.
        drawSolidFrame(s);
    } else {
        out.secondaryCentre = placeMarkers(s);
        if (compose)
            view->present();
        else
            view->weakpresent();
    }
    out.frame = presentedImage();
    // Read only after presentedImage, which may renumber the frame and replace its boxes.
    out.serial = m_frameSerial;
    out.changedSince = m_frameChangedSince;
    out.changes = m_frameChanges;
    return out;
}

void MetalRenderBackend::drawDiscFrame(const ScreenState& s)
{
    // These flags persist between frames, so the disc and solid paths each set them, or the choice
    // of the previous frame would remain.
    sphere.showSphere = true;
    sphere.showHyperbolic = true;
    disc.showHyperbolic = true;
    disc.group = s.group;
    sphere.drawFrame();
}

void MetalRenderBackend::drawSolidFrame(const ScreenState& s)
{
    sphere.showSphere = true;
    sphere.showHyperbolic = false;
    disc.showHyperbolic = false;
    // The sphere's fields must be set before initGeometry, as meshChanged reads the type, group
    // and density back from the sphere.
    sphere.sphereType = s.sphereType;
    sphere.group = s.group;
    sphere.reallyEgg = s.egg;
    sphere.eggRodureN = s.eggRodureN;
    sphere.eggDoubleDense = s.eggDoubleDense;
    sphere.isPortrait = s.portrait;
    // The egg's density and doubling change the mesh as much as the solid does.
    const MeshKey key { s.sphereType, s.group, s.egg, s.eggRodureN, s.eggDoubleDense };
    // The key starts with type and group at -1, so the first real solid differs and gets its mesh.
    // Portrait is not part of the key: turning the screen does not rebuild the geometry.
    if (!(key == m_meshKey)) {
        m_meshKey = key;
        sphere.initGeometry();
    }
    sphere.drawFrame();
}

SharedFrame MetalRenderBackend::presentedImage()
{
    // Before anything was presented there is no texture, and the answer is an empty frame.
    const auto& t = view->metalLayer().lastPresentedTexture();
    if (!t)
        return {};
    refreshFrame(*t);
    return m_frame;
}

void MetalRenderBackend::refreshFrame(const mtl::Texture& presented)
{
    const int presents = view->metalLayer().presentCount();
    const int w = presented.width(), h = presented.height();
    const bool same = m_frame && m_frameTexture == &presented && m_frame->width == w && m_frame->height == h;
    // Nothing was presented since the last call, so the pixels, serial and boxes all still hold.
    if (same && presents == m_framePresents)
        return;
    // The whole picture is the default, marked by a changedSince of 0.
    std::vector<mtl::PixelBox> boxes { { 0, 0, w, h } };
    m_frameChangedSince = 0;
    // The view reports the changes of its last pass only. If the frame was taken at present 7,
    // present 8 can be patched from those boxes, but at present 9 one pass was missed and
    // everything is copied.
    if (same && presents == m_framePresents + 1) {
        boxes = view->lastScreenChanges();
        m_frameChangedSince = m_frameSerial;
    }
    // A new size gets a fresh buffer, which the full box then fills. A frame still held elsewhere
    // is duplicated with its pixels, because a partial refresh writes only the boxes and the rest
    // must already be there.
    if (!m_frame || m_frame->width != w || m_frame->height != h)
        m_frame = std::make_shared<RGBAImage>(
            RGBAImage { w, h, std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4) });
    else if (m_frame.use_count() > 1)
        // Someone still shows the last frame: it stays as it is.
        m_frame = std::make_shared<RGBAImage>(*m_frame);
    m_frameTexture = &presented;
    m_framePresents = presents;
    // The new serial comes after m_frameChangedSince took the old one; the other way round the
    // boxes would claim to start from this very frame.
    m_frameSerial = nextFrameSerial();
    m_frameChanges.clear();
    // The drawables are BGRA.
    const uint8_t* texels = presented.levelData(0);
    for (const mtl::PixelBox& b : boxes) {
        // Clipping keeps the offsets below inside both buffers.
        const mtl::PixelBox box = b.clipped(w, h);
        if (box.empty())
            continue;
        m_frameChanges.push_back({ box.x0, box.y0, box.x1, box.y1 });
        for (int y = box.y0; y < box.y1; ++y) {
            // One offset serves source and target, as both are w texels wide: with w 100, row 2
            // and x0 10 it is (200 + 10) * 4 = 840.
            const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(box.x0)) * 4;
            const uint8_t* from = texels + at;
            uint8_t* to = m_frame->pixels.data() + at;
            for (int x = box.x0; x < box.x1; ++x, from += 4, to += 4) {
                // Red and blue change places; green and alpha keep theirs.
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
                to[3] = from[3];
            }
        }
    }
}

} // namespace rodozidi
