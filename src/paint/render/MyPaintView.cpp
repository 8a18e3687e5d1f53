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
    // The Metal view is always 1024 x 768 points; the paint view fits it in.
    return std::make_unique<MetalRenderBackend>(Rect(0, 0, 1024, 768), resolution);
}

std::unique_ptr<ImageGrabPort> MyPaintView::makeGrabPort()
{
    // A replaced back end (tests) has no Metal view to render the images.
    if (!mview())
        return PaintViewEngine::makeGrabPort();
    return std::make_unique<MetalViewGrabPort>(*this);
}

} // namespace rodozidi
