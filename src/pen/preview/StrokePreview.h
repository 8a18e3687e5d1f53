// A small view that shows a fixed sample stroke drawn with the current pen:
// brush, size, blur, opacity, colour and glow. It stamps one straight run per
// segment of the sample table with one colour, no symmetry copies and no
// dynamic pen, in OpenGL ES 1.1 where EGL offers it and in software
// otherwise, and shows its 512 × 512 back buffer scaled with the drawing's
// zoom about the view's centre. OpenGL ES loads a large driver, so its back
// buffer opens when the preview is first painted on screen; drawings asked
// for before then are put off until that moment.
#pragma once

#include "pen/PenPaintView.h"
#include "pen/PreviewStroke.h"
#include "pen/preview/PreviewBackBuffer.h"
#include "platform/Image.h"
#include "platform/View.h"
#include "platform/core/RunLoop.h"

#include <memory>

namespace rodozidi {

class MyControls;

class StrokePreview : public View {
public:
    enum class Backend { Automatic, Software };

    explicit StrokePreview(const Rect& frame = {});
    ~StrokePreview() override;

    void setControls(MyControls* controls) { m_ctrs = controls; }
    void setPv(PenPaintView* paintView) { m_pv = paintView; }
    bool glow() const { return m_glow; }
    void setGlow(bool glow) { m_glow = glow; }

    // Graphics set-up; false (drawing nothing) only when not even the
    // software stamper can start. Automatic tries OpenGL ES 1.1 first, when
    // the preview is first painted on screen.
    bool explicitInit(Backend backend = Backend::Automatic);
    // Null until the back buffer is open.
    const PreviewBackBuffer* backBuffer() const { return m_back.get(); }

    // Draws the sample stroke. Requests within about 0.055 s of the last
    // drawing are put off, not lost: the latest one draws when the time is up.
    void redraw();
    bool redrawPending() const { return m_trailing != 0; }
    void recoverFromSleep();
    void layoutSubviews() override;
    void drawRect(QPainter& painter, const Rect& rect) override;
    void erase();
    // Shows the back buffer in the view.
    void relayout();
    void clearBack();

    // The last drawing, for tests: how many segments and stamps, and with
    // which colour, brush scale and stamp size.
    struct Stats {
        int redraws { 0 };
        int segments { 0 };
        int stamps { 0 };
        PreviewStroke::StampColour colour { 0, 0, 0, 0 };
        float mysize { 0 };
        float mypointsize { 0 };
        PreviewStroke::TextureSize texture;
    };
    const Stats& stats() const { return m_stats; }
    // The back buffer, top row first.
    QImage backPicture() const;
    // The brush texture of the last drawing.
    const QImage& brushTexture() const { return m_texture; }

    // The time of the last drawing is shared by every preview.
    static void resetRateLimit();

    // The brush texture for a pen: K × L transparent pixels with the sharp
    // image (opacity 1 − blur) and the soft one (opacity blur) centred.
    static QImage composeBrush(const Image& sharp, const Image& soft, const PreviewStroke::Brush& brush,
                               float mysize, float blur);

private:
    void draw();
    // The put-off back buffer, opened and drawn; false when none could open.
    bool openBackBuffer();
    void renderLine(Point from, Point to, const PreviewStroke::Brush& brush);
    void loadParticle();

    MyControls* m_ctrs { nullptr };
    PenPaintView* m_pv { nullptr };
    bool m_glow { false };
    bool m_block { false };
    bool m_needsErase { false };
    // Set up but not open yet: the back buffer opens on the first paint.
    bool m_opensOnShow { false };
    std::unique_ptr<PreviewBackBuffer> m_back;
    Image m_soft, m_sharp; // the particle's images, reloaded after sleep
    QImage m_texture;
    float m_mypointsize { 0 };
    Stats m_stats;
    RunLoop::TaskId m_trailing { 0 };
    std::shared_ptr<bool> m_alive { std::make_shared<bool>(true) };
};

} // namespace rodozidi
