#include "paint/render/MyPaintViewLegacy.h"

#include "gpu/gles/GlFunctions.h"
#include "gpu/gles/GlesLayers.h"
#include "gpu/gles/GlesPrograms.h"
#include "gpu/gles/GlesThread.h"
#include "gpu/gles/ShaderManager.h"
#include "paint/render/MyPaintView.h"
#include "platform/Bundle.h"
#include "platform/Log.h"

#include <GLES2/gl2.h>

#include <cstring>

namespace rodozidi {

namespace {

constexpr GLfloat kStampCorners[12] = { 0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1 };

class GlesRenderBackend final : public RenderBackend {
public:
    explicit GlesRenderBackend(double resolution)
    {
        thread = std::make_unique<GlesThread>();
        if (!thread->valid())
            return;
        thread->run([&] {
            shaders = std::make_unique<ShaderManager>(GlFunctions::real(),
                [](const std::string& file) { return Bundle::contentsOfResource(file, ""); });
            if (!registerEnginePrograms(*shaders))
                return;
            layers = std::make_unique<GlesLayers>(thread->context(), *shaders, resolution);
            if (!layers->createBack()) {
                layers.reset();
                return;
            }
            glGenTextures(1, &layers->brushTexture);
            m_side = layers->side();
        });
    }

    ~GlesRenderBackend() override
    {
        if (thread && thread->valid())
            thread->run([&] {
                layers.reset();
                shaders.reset();
            });
    }

    bool usable() const override { return layers != nullptr; }
    int layerSide() const override { return m_side; }
    void perform(const std::function<void()>& job) override { thread->run(job); }

    void setLayer(int layer) override
    {
        thread->run([&] { layers->setLayer(layer); });
    }
    int layer() const override { return layers->activeLayer(); }

    void setBrushTexture(const RGBAImage& image) override
    {
        if (!image.valid())
            return;
        thread->run([&] {
            // Row 0 of the texture is the image's bottom row, as in the Metal view.
            std::vector<uint8_t> flipped(image.pixels.size());
            const size_t row = static_cast<size_t>(image.width) * 4;
            for (int y = 0; y < image.height; ++y)
                std::memcpy(flipped.data() + static_cast<size_t>(y) * row,
                    image.pixels.data() + static_cast<size_t>(image.height - 1 - y) * row, row);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, layers->brushTexture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                flipped.data());
            glDisable(GL_DITHER);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glGenerateMipmap(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, 0);
        });
    }

    void setBrushColor(float r, float g, float b, float a) override
    {
        m_colour[0] = r;
        m_colour[1] = g;
        m_colour[2] = b;
        m_colour[3] = a;
    }
    void setGlow(bool on) override { m_glow = on; }
    void setEraser(bool on) override { m_eraser = on; }
    void beginSegment() override
    {
        thread->run([&] { layers->bindtextures(); });
    }

    void drawBrush(const float* clipVertices, int count) override
    {
        if (count <= 0)
            return;
        thread->run([&] {
            const auto brush = shaders->useShader("BrushShader");
            if (!brush || brush->programHandle() == 0)
                return;
            layers->blockSphere = true;
            glBindFramebuffer(GL_FRAMEBUFFER, layers->backFBLAct);
            glViewport(0, 0, m_side, m_side);
            glUniform1f(brush->uniformLocation("red"), m_colour[0]);
            glUniform1f(brush->uniformLocation("green"), m_colour[1]);
            glUniform1f(brush->uniformLocation("blue"), m_colour[2]);
            glUniform1f(brush->uniformLocation("alpha"), m_colour[3]);
            glUniform1i(brush->uniformLocation("pointsprite"), 0);
            glUniform1i(brush->uniformLocation("my_texture"), 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, layers->brushTexture);
            GlesLayers::setBrushBlending(m_glow, m_eraser);
            ensureCorners(count);
            const GLint position = brush->attributeLocation("a_position");
            const GLint texCoords = brush->attributeLocation("texCoords");
            glVertexAttribPointer(static_cast<GLuint>(position), 2, GL_FLOAT, GL_FALSE, 0, clipVertices);
            glEnableVertexAttribArray(static_cast<GLuint>(position));
            if (texCoords >= 0) {
                glVertexAttribPointer(static_cast<GLuint>(texCoords), 2, GL_FLOAT, GL_FALSE, 0, m_corners.data());
                glEnableVertexAttribArray(static_cast<GLuint>(texCoords));
            }
            glDrawArrays(GL_TRIANGLES, 0, count);
            glDisableVertexAttribArray(static_cast<GLuint>(position));
            if (texCoords >= 0)
                glDisableVertexAttribArray(static_cast<GLuint>(texCoords));
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            layers->blockSphere = false;
        });
    }
    void flushBrush() override
    {
        thread->run([] { glFlush(); });
    }

    void fillLayer(int layer, float r, float g, float b, float a) override
    {
        thread->run([&] {
            glBindFramebuffer(GL_FRAMEBUFFER, layers->layerFramebuffer(layer));
            glDisable(GL_SCISSOR_TEST);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glViewport(0, 0, m_side, m_side);
            glClearColor(r, g, b, a);
            glClear(GL_COLOR_BUFFER_BIT);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        });
    }
    void clearAll() override
    {
        thread->run([&] {
            layers->clearBackFull(Color::black());
            fillLayer(3, 0, 0, 0, 1);
        });
    }
    void createBackup() override
    {
        thread->run([&] { layers->createBackup(); });
    }
    void setPaperTexture(const std::string& name) override { paper = name; }
    RGBAImage readLayer(int layer) override
    {
        return thread->run([&] {
            RGBAImage out { m_side, m_side, layers->readPixels(layers->layerFramebuffer(layer), 0, 0, m_side, m_side) };
            return out;
        });
    }

    std::unique_ptr<GlesThread> thread;
    std::unique_ptr<ShaderManager> shaders;
    std::unique_ptr<GlesLayers> layers;
    std::string paper;

private:
    void ensureCorners(int count)
    {
        const size_t needed = static_cast<size_t>(count + 5) / 6 * 12;
        while (m_corners.size() < needed)
            m_corners.insert(m_corners.end(), std::begin(kStampCorners), std::end(kStampCorners));
    }

    int m_side { 0 };
    float m_colour[4] { 0, 0, 0, 0 };
    bool m_glow { false };
    bool m_eraser { false };
    std::vector<GLfloat> m_corners;
};

} // namespace

MyPaintViewLegacy::MyPaintViewLegacy(PaintViewOptions options)
    : PaintViewEngine(false, std::move(options))
{
}

MyPaintViewLegacy::~MyPaintViewLegacy() = default;

std::uint32_t MyPaintViewLegacy::spriteHandle() const
{
    auto* backend = dynamic_cast<GlesRenderBackend*>(m_backend.get());
    return backend && backend->layers ? backend->layers->spriteTextureLBuffer : 0;
}

std::unique_ptr<RenderBackend> MyPaintViewLegacy::makeBackend(double resolution)
{
    auto backend = std::make_unique<GlesRenderBackend>(resolution);
    if (!backend->usable()) {
        const auto& context = backend->thread->context();
        m_failure = context && !context->valid() ? context->failureReason() : "the layers could not be made";
        if (m_failure.empty())
            m_failure = "no OpenGL ES 2.0 context";
        return nullptr;
    }
    m_failure.clear();
    return backend;
}

void MyPaintViewLegacy::layerSelected(int layer) { logLine("LAYER %d", layer); }

std::unique_ptr<PaintViewEngine> makePaintView(int startMode, bool legacyDevice, PaintViewOptions options)
{
    const bool gles = startMode == 2 || (startMode != 1 && legacyDevice);
    if (gles) {
        auto legacy = std::make_unique<MyPaintViewLegacy>(options);
        if (legacy->explicitInit())
            return legacy;
        const std::string why = legacy->failureReason().empty() ? "no back end" : legacy->failureReason();
        logLine("OpenGL ES 2.0 could not be set up (%s); using the software engine", why.c_str());
    }
    auto metal = std::make_unique<MyPaintView>(std::move(options));
    metal->explicitInit();
    return metal;
}

} // namespace rodozidi
