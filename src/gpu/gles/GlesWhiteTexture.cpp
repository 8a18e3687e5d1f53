/*
 * Creates a 1x1 opaque white texture on the first get() and returns the same name after that, with
 * 0 meaning not yet made.
 */
#include "gpu/gles/GlesWhiteTexture.h"

#include "gpu/gles/GlesScreen.h"

#include <cstdint>

namespace rodozidi {

GlesWhiteTexture::~GlesWhiteTexture()
{
    const auto& ctx = m_screen.context();
    if (m_id != 0 && ctx && ctx->valid() && ctx->makeCurrent())
        glDeleteTextures(1, &m_id);
}

GLuint GlesWhiteTexture::get()
{
    if (m_id == 0) {
        const uint8_t white[4] = { 255, 255, 255, 255 };
        glGenTextures(1, &m_id);
        glBindTexture(GL_TEXTURE_2D, m_id);
        // The default minifying filter wants mipmaps; with only level 0 the texture would be
        // incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    return m_id;
}

} // namespace rodozidi
