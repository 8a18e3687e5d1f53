#include "paint/render/MyPaintView.h"

#include "gpu/gles/GlesImage.h"
#include "gpu/metal/MBEMetalView.h"
#include "gpu/metal/Texture.h"
#include "platform/UserDefaults.h"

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

class MetalRenderBackend final : public RenderBackend {
public:
    MetalRenderBackend(Rect frame, double resolution)
    {
        MBEMetalViewSettings settings;
        settings.iPhone = UserDefaults::standard().boolForKey("iPhone");
        settings.layerSide = std::max(1, static_cast<int>(std::floor(512 * resolution)));
        settings.images = bundleImage;
        view = std::make_unique<MBEMetalView>(frame, settings);
    }

    bool usable() const override { return view != nullptr; }
    int layerSide() const override { return view->layerSide(); }

    void setLayer(int layer) override
    {
        // The pending batch belongs to the layer it was drawn for.
        if (layer != view->activeLayer)
            flushBrush();
        view->setLayer(layer);
    }
    int layer() const override { return view->activeLayer; }
    void setBrushTexture(const RGBAImage& image) override
    {
        flushBrush();
        view->changeBrushTexture(image);
    }
    void setBrushColor(float r, float g, float b, float a) override { view->setR(double(r), double(g), double(b), double(a)); }
    void setGlow(bool on) override { view->setGlow(on); }
    void setEraser(bool on) override { view->setEraser(on); }
    void drawBrush(const float* clipVertices, int count) override { view->drawArr(clipVertices, count); }
    void flushBrush() override
    {
        if (view->cashedvertexcount > 0)
            view->exitDraw();
    }
    void fillLayer(int layer, float r, float g, float b, float a) override
    {
        flushBrush();
        view->setR(r, g, b, a, view->layerTexture(layer));
    }
    void clearAll() override
    {
        flushBrush();
        view->clearAll();
    }
    void createBackup() override
    {
        flushBrush();
        view->createBackup();
    }
    void setPaperTexture(const std::string& name) override
    {
        if (auto texture = view->textureLoader->texture2DWithImageNamed(name, false, view->commandQueue))
            view->backgroundTexture = texture;
    }
    RGBAImage readLayer(int layer) override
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

    std::unique_ptr<MBEMetalView> view;
};

} // namespace

MyPaintView::MyPaintView(PaintViewOptions options)
    : PaintViewEngine(true, std::move(options))
{
}

MyPaintView::~MyPaintView() = default;

MBEMetalView* MyPaintView::mview() const
{
    auto* backend = dynamic_cast<MetalRenderBackend*>(m_backend.get());
    return backend ? backend->view.get() : nullptr;
}

std::unique_ptr<RenderBackend> MyPaintView::makeBackend(double resolution)
{
    return std::make_unique<MetalRenderBackend>(m_options.frame, resolution);
}

} // namespace rodozidi
