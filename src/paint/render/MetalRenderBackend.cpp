#include "paint/render/MetalRenderBackend.h"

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

MetalRenderBackend::MetalRenderBackend(Rect frame, double resolution)
{
    MBEMetalViewSettings settings;
    settings.iPhone = UserDefaults::standard().boolForKey("iPhone");
    settings.layerSide = std::max(1, static_cast<int>(std::floor(512 * resolution)));
    settings.images = bundleImage;
    view = std::make_unique<MBEMetalView>(frame, settings);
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

void MetalRenderBackend::setPaperTexture(const std::string& name)
{
    if (auto texture = view->textureLoader->texture2DWithImageNamed(name, false, view->commandQueue))
        view->backgroundTexture = texture;
}

RGBAImage MetalRenderBackend::readLayer(int layer)
{
    flushBrush();
    auto texture = view->layerTexture(layer);
    if (!texture)
        return {};
    const int S = view->layerSide();
    RGBAImage out { S, S, std::vector<uint8_t>(static_cast<size_t>(S) * static_cast<size_t>(S) * 4) };
    texture->getBytes(out.pixels.data(), static_cast<size_t>(S) * 4, mtl::Region::make2D(0, 0, S, S), 0);
    return out;
}

} // namespace rodozidi
