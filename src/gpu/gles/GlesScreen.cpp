/*
 * Stacks five layer textures into one composite texture, and copies finished screen frames from
 * the GPU into CPU memory. flushToBuffer draws the composite and picks its minifying filter from
 * showHyperbolic, so that flag has to be set before the call; setCompositeWrap then sets the wrap
 * for the pass that samples it and expects the context to be current already. Screen frames are
 * drawn into viewFramebuffer, which layoutSubviews rebuilds at the view's size, and
 * presentFramebuffer reads its pixels back and passes them to onPresent.
 */
#include "gpu/gles/GlesScreen.h"

#include "gpu/gles/GlesUniform.h"
#include "platform/core/Log.h"

#include <GLES2/gl2ext.h>

#include <cmath>
#include <cstring>

namespace rodozidi {

namespace {

const GLfloat kStraightPositions[] = { -1, -1, 1, -1, -1, 1, 1, 1 };

// n & (n - 1) clears the lowest set bit, so it gives 0 when only one was set: 512 & 511 is 0,
// while 768 & 767 is 512. Zero would pass that test too, hence n > 0.
bool isPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

} // namespace

bool GlesScreen::compositeRepeats() const { return isPowerOfTwo(m_layers.side()); }

void GlesScreen::setCompositeWrap(bool repeat)
{
    // ES 2 repeats power-of-two textures only; the passes wrap others themselves.
    const GLint mode = repeat && compositeRepeats() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glBindTexture(GL_TEXTURE_2D, m_layers.spriteTextureLBuffer);
    // The wrap is stored in the texture, not in the unit, so it lasts until the next call.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

GlesScreen::GlesScreen(std::shared_ptr<GlesContext> context, ShaderManager& shaders, GlesLayers& layers)
    : m_context(std::move(context))
    , m_shaders(shaders)
    , m_layers(layers)
{
}

GlesScreen::~GlesScreen()
{
    // Deleting GL names needs their context current; when that cannot be had, nothing is deleted
    // here.
    if (m_context && m_context->valid() && m_context->makeCurrent())
        destroyFramebuffer();
}

bool GlesScreen::ready()
{
    return m_context && m_context->makeCurrent();
}

void GlesScreen::setViewSize(Size points, double contentScaleFactor)
{
    m_points = points;
    // Zero, negative and NaN scales fall back to 1.
    m_scale = contentScaleFactor > 0 ? contentScaleFactor : 1.0;
}

void GlesScreen::layoutSubviews()
{
    if (!ready())
        return;
    // The old objects go first, because createFramebuffer overwrites both ids and their names
    // would be lost.
    destroyFramebuffer();
    createFramebuffer();
    if (needsErase) {
        // Cleared before the call, so a layout started from within erase does not erase again.
        needsErase = false;
        if (erase)
            erase();
    }
}

bool GlesScreen::createFramebuffer()
{
    if (!ready())
        return false;
    glGenFramebuffers(1, &viewFramebuffer);
    glGenRenderbuffers(1, &viewRenderbuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, viewFramebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, viewRenderbuffer);
    // The drawable's storage: 8-bit RGBA of the view's pixel size.
    const int w = std::max(1, static_cast<int>(std::floor(m_points.width * m_scale)));
    // At least 1 pixel each way, since a zero-sized attachment leaves the framebuffer incomplete.
    // 1024 x 768 points at a scale of 1.5 give 1536 x 1152.
    const int h = std::max(1, static_cast<int>(std::floor(m_points.height * m_scale)));
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, viewRenderbuffer);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &backingWidth);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &backingHeight);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logError("failed to make complete framebuffer object %x", status);
        return false;
    }
    return true;
}

void GlesScreen::destroyFramebuffer()
{
    if (viewFramebuffer != 0)
        glDeleteFramebuffers(1, &viewFramebuffer);
    if (viewRenderbuffer != 0)
        glDeleteRenderbuffers(1, &viewRenderbuffer);
    // presentFramebuffer takes 0 to mean that there is no framebuffer, and a second destroy finds
    // nothing to delete.
    viewFramebuffer = 0;
    viewRenderbuffer = 0;
    if (depthRenderbuffer != 0) {
        glDeleteRenderbuffers(1, &depthRenderbuffer);
        depthRenderbuffer = 0;
    }
}

bool GlesScreen::presentFramebuffer()
{
    if (!ready() || viewFramebuffer == 0 || backingWidth <= 0 || backingHeight <= 0)
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, viewFramebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, viewRenderbuffer);
    m_presented.width = backingWidth;
    m_presented.height = backingHeight;
    m_presented.scale = m_scale;
    m_presented.orientation = GlesPicture::kOrientationUp;
    // Four bytes per pixel, multiplied as size_t so that a large frame does not overflow int; 1024
    // x 768 takes 3145728 bytes.
    m_presented.pixels.resize(static_cast<size_t>(backingWidth) * static_cast<size_t>(backingHeight) * 4);
    // Rows of 4-byte pixels are multiples of 4 already, so no padding is added and the buffer size
    // is exact.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, backingWidth, backingHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_presented.pixels.data());
    // Counted before the callback, so onPresent sees this frame included. The next presentation
    // overwrites m_presented, so a receiver that keeps the frame needs its own copy.
    ++m_presentCount;
    if (onPresent)
        onPresent(m_presented);
    return true;
}

void GlesScreen::flushToBuffer()
{
    if (!ready())
        return;
    const int S = m_layers.side();
    glBindFramebuffer(GL_FRAMEBUFFER, m_layers.backFBLBuffer);
    glViewport(0, 0, S, S);
    // A scissor rectangle left on by an earlier pass would cut the composite.
    glDisable(GL_SCISSOR_TEST);
    const auto plain = m_shaders.useShader("PlainShader");
    if (plain && plain->programHandle() != 0) {
        const GLint position = plain->attributeLocation("a_position");
        const GLint texCoords = plain->attributeLocation("texCoords");
        glVertexAttribPointer(static_cast<GLuint>(position), 2, GL_FLOAT, GL_FALSE, 0, kStraightPositions);
        glEnableVertexAttribArray(static_cast<GLuint>(position));
        glVertexAttribPointer(static_cast<GLuint>(texCoords), 2, GL_FLOAT, GL_FALSE, 0, gles::kQuadTexCoords);
        glEnableVertexAttribArray(static_cast<GLuint>(texCoords));
        // Bottom to top: the back picture, then layers 3, 2, 1 and 0, in one
        // draw that rounds once (five blended draws would round after each
        // layer and drift from the other engine's composite).
        glDisable(GL_BLEND);
        // Index i is both the texture unit and the place in samplers, so the two arrays must keep
        // the same order.
        const GLuint stack[] = { m_layers.spriteTexture, m_layers.spriteTextureL3, m_layers.spriteTextureL2,
                                 m_layers.spriteTextureL1, m_layers.spriteTextureL0 };
        const char* samplers[] = { "my_texture", "layer3", "layer2", "layer1", "layer0" };
        // Every pixel centre falls on a texel centre, where nearest and
        // bilinear sampling read the same texel; nearest spares llvmpipe the
        // per-pixel choice between its minifying and magnifying filters (two
        // thirds of the composition's time).
        for (int i = 0; i < 5; ++i) {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
            glBindTexture(GL_TEXTURE_2D, stack[i]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glUniform1i(plain->uniformLocation(samplers[i]), i);
        }
        glUniform1i(plain->uniformLocation("stack"), 1);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        // Copies use the same program.
        glUniform1i(plain->uniformLocation("stack"), 0);
        // The filter is restored while each texture is still bound, and counting down leaves unit
        // 0 active.
        for (int i = 4; i >= 0; --i) {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glDisableVertexAttribArray(static_cast<GLuint>(position));
        glDisableVertexAttribArray(static_cast<GLuint>(texCoords));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_layers.spriteTextureLBuffer);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (showHyperbolic) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    } else if (isPowerOfTwo(S)) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        // Drawing wrote only the base level, so the smaller levels are rebuilt after each
        // composition.
        glGenerateMipmap(GL_TEXTURE_2D);
    } else {
        // ES 2 has no mipmaps for other sizes; the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace rodozidi
