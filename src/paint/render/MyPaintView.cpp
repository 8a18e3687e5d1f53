#include "paint/render/MyPaintView.h"

#include "paint/render/ImageGrabbing.h"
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

std::unique_ptr<ImageGrabPort> MyPaintView::makeGrabPort()
{
    // A replaced back end (tests) has no Metal view to render the images.
    if (!mview())
        return PaintViewEngine::makeGrabPort();
    return std::make_unique<MetalViewGrabPort>(*this);
}

} // namespace rodozidi
