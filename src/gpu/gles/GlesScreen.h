// The OpenGL ES engine's screen: the on-screen framebuffer (a colour
// renderbuffer of the view's size in pixels, standing in for the view layer's
// drawable), its presentation, and the composition of the layers into the
// layer composite that every screen pass, projection and tile export samples.
//
// Presenting hands the framebuffer to the window as a picture (row 0 at the
// bottom of the window, as the Metal-like API shows its drawables). Every
// operation makes the context current first and does nothing when it cannot.
#pragma once

#include "gpu/gles/GlesContext.h"
#include "gpu/gles/GlesLayers.h"
#include "gpu/gles/GlesPicture.h"
#include "gpu/gles/ShaderManager.h"
#include "platform/core/Geometry.h"

#include <GLES2/gl2.h>

#include <functional>
#include <memory>

namespace rodozidi {

class GlesScreen {
public:
    GlesScreen(std::shared_ptr<GlesContext> context, ShaderManager& shaders, GlesLayers& layers);
    ~GlesScreen();
    GlesScreen(const GlesScreen&) = delete;
    GlesScreen& operator=(const GlesScreen&) = delete;

    // The view's size in points and its pixels per point; the drawable is
    // floor(points * scale) pixels. Takes effect at the next layout.
    void setViewSize(Size points, double contentScaleFactor);
    Size viewSize() const { return m_points; }
    double contentScaleFactor() const { return m_scale; }

    // layoutSubviews: rebuilds the on-screen framebuffer; runs a pending erase.
    void layoutSubviews();
    // createFramebuffer: answers whether the framebuffer is complete.
    bool createFramebuffer();
    void destroyFramebuffer();
    // presentFramebuffer: shows the colour renderbuffer; false without a
    // usable context or framebuffer.
    bool presentFramebuffer();
    // flushToBuffer: back picture, layers 3, 2, 1, 0 composed "over" into the
    // layer composite; mipmapped sampling outside the hyperbolic view.
    void flushToBuffer();
    // The composite's wrap for the pass about to sample it: repeating for the
    // solid and the disc (which look past its edges), clamped for the cells.
    // Binds it to the active texture unit.
    void setCompositeWrap(bool repeat);
    // Whether the composite can repeat at all (ES 2: power-of-two sides only).
    bool compositeRepeats() const;

    // The last presented frame and how many frames were presented.
    const GlesPicture& presentedFrame() const { return m_presented; }
    int presentCount() const { return m_presentCount; }
    // Called after every presentation (the window takes the frame).
    std::function<void(const GlesPicture&)> onPresent;

    // The layer composite (spriteHandle).
    GLuint spriteHandle() const { return m_layers.spriteTextureLBuffer; }
    GlesLayers& layers() { return m_layers; }
    const std::shared_ptr<GlesContext>& context() const { return m_context; }

    GLuint viewFramebuffer { 0 };
    GLuint viewRenderbuffer { 0 };
    GLuint depthRenderbuffer { 0 };
    int backingWidth { 0 };
    int backingHeight { 0 };
    // Set at start-up so that the first layout erases the canvas.
    bool needsErase { false };
    // The engine's erase, run by the layout that finds needsErase set.
    std::function<void()> erase;
    bool showHyperbolic { false };

private:
    bool ready();

    std::shared_ptr<GlesContext> m_context;
    ShaderManager& m_shaders;
    GlesLayers& m_layers;
    Size m_points { 1024, 768 };
    double m_scale { 1 };
    GlesPicture m_presented;
    int m_presentCount { 0 };
};

} // namespace rodozidi
