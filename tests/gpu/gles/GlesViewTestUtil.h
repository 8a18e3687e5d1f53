// A headless OpenGL ES view for the screen, layout, projection and
// read-back tests: its own context and registry, bundle programs, small
// generated images, and helpers to paint rectangles into layers.
#pragma once

#include "gpu/gles/GlesPrograms.h"
#include "gpu/gles/GlesView.h"
#include "platform/Bundle.h"
#include "platform/Paths.h"

#include "GlesTestUtil.h"

#include <array>
#include <memory>

namespace rodozidi::test {

using Rgba = std::array<int, 4>;

inline constexpr Rgba kRed { 255, 0, 0, 255 };
inline constexpr Rgba kGreen { 0, 255, 0, 255 };
inline constexpr Rgba kBlue { 0, 0, 255, 255 };
inline constexpr Rgba kClear { 0, 0, 0, 0 };

inline std::optional<GlesImage> viewTestImages(const std::string& name)
{
    if (name == "BackPic.png")
        return GlesImage { 1, 1, { 0, 0, 0, 0 } };
    if (name.rfind("hypmask", 0) == 0)
        return GlesImage { 1, 1, { 4, 4, 2, 255 } };
    return std::nullopt;
}

struct GlesViewRig {
    GlesViewRig(double resolution, Size points, double scale, GlesImageReader images = viewTestImages)
    {
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        context = makeCurrentContext();
        shaders = std::make_unique<ShaderManager>(
            GlFunctions::real(), [](const std::string& f) { return Bundle::contentsOfResource(f, ""); });
        registered = registerEnginePrograms(*shaders);
        view = std::make_unique<GlesView>(context, *shaders, resolution, points, scale, std::move(images));
        started = view->start();
    }
    ~GlesViewRig()
    {
        view.reset();
        Paths::setBundleFolder("");
    }
    bool ok() const { return context && context->isCurrent() && registered && started; }

    // Paints a rectangle of a framebuffer (pixels, origin at row 0) with a
    // premultiplied colour.
    void fill(GLuint framebuffer, int x, int y, int w, int h, Rgba c)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        glClearColor(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    Rgba read(GLuint framebuffer, int x, int y)
    {
        std::array<uint8_t, 4> p {};
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return { p[0], p[1], p[2], p[3] };
    }
    // A square lattice of side 256 whose cells cover the canvas.
    void squareLattice()
    {
        GlesViewState& s = view->state;
        s.group = 9;
        s.expand = 2;
        s.bas1 = { 256, 0 };
        s.bas2 = { 0, 256 };
        s.shiftpoints.clear();
        s.shiftpointsindex.clear();
        for (int i = -1; i <= 3; ++i)
            for (int j = -1; j <= 4; ++j) {
                s.shiftpoints.push_back({ j * 256.0, i * 256.0 });
                s.shiftpointsindex.push_back({ double(j), double(i) });
            }
    }

    // P6m with cells of side 256 over the canvas; its rows overlap, and each
    // starts half a cell along from the one below.
    void hexagonalLattice()
    {
        GlesViewState& s = view->state;
        s.group = 16;
        s.expand = 2;
        s.bas1 = { 256, 0 };
        s.bas2 = { 128, 256 * 0.8660254 };
        s.shiftpoints.clear();
        s.shiftpointsindex.clear();
        for (int i = -1; i <= 4; ++i)
            for (int j = -2; j <= 4; ++j) {
                s.shiftpoints.push_back({ j * s.bas1.x + i * s.bas2.x, i * s.bas2.y });
                s.shiftpointsindex.push_back({ double(j), double(i) });
            }
    }

    // The square lattice with layer 3 red in its lower left 512 square and
    // layer 1 blue in a 64 x 32 corner of it.
    void cornerScene()
    {
        squareLattice();
        fill(view->layers.backFBL3, 0, 0, 512, 512, kRed);
        fill(view->layers.backFBL1, 0, 0, 64, 32, kBlue);
    }

    std::shared_ptr<GlesContext> context;
    std::unique_ptr<ShaderManager> shaders;
    std::unique_ptr<GlesView> view;
    bool registered { false };
    bool started { false };
};

inline Rgba pictureAt(const GlesPicture& p, int x, int y)
{
    const uint8_t* q = p.at(x, y);
    return { q[0], q[1], q[2], q[3] };
}

} // namespace rodozidi::test
