/*
 * Picks a paint engine from the start mode and returns it after its set-up call, falling back from
 * OpenGL ES to the other engine when the first cannot start.
 */
#include "paint/render/PaintViewFactory.h"

#include "paint/render/MyPaintView.h"
#include "paint/render/MyPaintViewLegacy.h"
#include "platform/core/Log.h"

namespace rodozidi {

std::unique_ptr<PaintViewEngine> makePaintView(int startMode, bool legacyDevice, PaintViewOptions options)
{
    // 2, or 0 (absent) on a legacy device: OpenGL ES; any other value the Metal-like engine.
    const bool gles = startMode == 2 || (startMode == 0 && legacyDevice);
    if (gles) {
        // Passes options without moving them, because the fallback below still needs them when
        // explicitInit fails.
        auto legacy = std::make_unique<MyPaintViewLegacy>(options);
        if (legacy->explicitInit())
            return legacy;
        const std::string why = legacy->failureReason().empty() ? "no back end" : legacy->failureReason();
        logWarning("OpenGL ES 2.0 could not be set up (%s); using the software engine", why.c_str());
    }
    auto metal = std::make_unique<MyPaintView>(std::move(options));
    metal->explicitInit();
    return metal;
}

} // namespace rodozidi
