#include "paint/render/MyPaintView.h"

#include "paint/render/MetalRenderBackend.h"

namespace rodozidi {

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
