#include "paint/render/MyPaintView.h"

#include "gpu/ScreenLayout.h"
#include "paint/render/ImageGrabbing.h"
#include "paint/render/MetalRenderBackend.h"
#include "paint/render/PaintViewCanvas.h"
#include "paint/render/PaintViewStrokes.h"
#include "platform/DeviceInfo.h"
#include "platform/UserDefaults.h"

namespace rodozidi {

MyPaintView::MyPaintView(PaintViewOptions options)
    : PaintViewEngine(SymmetryEngine::Kind::Metal, std::move(options))
{
}

MyPaintView::~MyPaintView() = default;

MBEMetalView* MyPaintView::mview() const
{
    auto* own = dynamic_cast<const MetalRenderBackend*>(backend());
    return own ? own->view.get() : nullptr;
}

bool MyPaintView::explicitInit()
{
    // The OpenGL ES engine takes these from the main view controller.
    UserDefaults& defaults = UserDefaults::standard();
    properties().iPhone = defaults.boolForKey("iPhone");
    properties().iPhoneX = defaults.boolForKey("iPhoneX");
    return PaintViewEngine::explicitInit();
}

void MyPaintView::createBrushSize(double size, double blur)
{
    // The composition is kept for as long as the size, blur and brush stay.
    if (strokes().composedAlready(size, blur))
        return;
    PaintViewEngine::createBrushSize(size, blur);
}

void MyPaintView::erase()
{
    // The background layer, the undo backups and their count stay.
    canvas().clearPaintLayers();
    canvas().finishErase();
}

std::unique_ptr<RenderBackend> MyPaintView::makeBackend(double resolution)
{
    // The Metal view is always 1024 x 768 points; the paint view fits it in,
    // and the solid and the disc are placed for the paint view's size.
    double scale = options().screenScale;
    if (scale <= 0)
        scale = DeviceInfo::load().screenScale.value_or(1.0);
    return std::make_unique<MetalRenderBackend>(Rect(0, 0, 1024, 768), resolution, scale, options().frame.size);
}

std::unique_ptr<ImageGrabPort> MyPaintView::makeGrabPort()
{
    // A replaced back end (tests) has no Metal view to render the images.
    if (!mview())
        return PaintViewEngine::makeGrabPort();
    return std::make_unique<MetalViewGrabPort>(*this);
}

float MyPaintView::viewCorrection(double viewHeight) const { return layout::correcturescale(viewHeight); }

} // namespace rodozidi
