// A blur view: shows what lies behind it blurred and tinted (the dark style
// of the tool menu and menu boxes). With the "reduce transparency" setting
// on (RODOZIDI_REDUCE_TRANSPARENCY=1, or set in code) it is an opaque panel
// of its tint instead. Where the backdrop cannot be read (a painter on
// something other than a picture) it is opaque too.
#pragma once

#include "platform/View.h"

namespace rodozidi {

enum class BlurEffectStyle { Dark, Light, ExtraLight };

class VisualEffectView : public View {
public:
    // The blur's standard deviation in points.
    static constexpr double kBlurRadius = 12;

    explicit VisualEffectView(BlurEffectStyle style = BlurEffectStyle::Dark, const Rect& frame = {});

    BlurEffectStyle style() const { return m_style; }
    // The accessibility setting; read once from the environment unless set.
    static bool reduceTransparency();
    static void setReduceTransparency(bool reduce);
    // The tint laid over the blur, and the opaque colour without it.
    static Color tint(BlurEffectStyle style);
    static Color solid(BlurEffectStyle style);

    void drawRect(QPainter& painter, const Rect& rect) override;

private:
    BlurEffectStyle m_style;
};

} // namespace rodozidi
