// One white texel, made on first use: the stand-in paper of passes drawn
// before a paper texture is set, so the grain comes out neutral.
#pragma once

#include <GLES2/gl2.h>

namespace rodozidi {

class GlesScreen;

class GlesWhiteTexture {
public:
    explicit GlesWhiteTexture(GlesScreen& screen)
        : m_screen(screen)
    {
    }
    // Deleted only while the screen's context can still be made current.
    ~GlesWhiteTexture();
    GlesWhiteTexture(const GlesWhiteTexture&) = delete;
    GlesWhiteTexture& operator=(const GlesWhiteTexture&) = delete;

    // Needs the context current.
    GLuint get();

private:
    GlesScreen& m_screen;
    GLuint m_id { 0 };
};

} // namespace rodozidi
