/*
 * Keeps the painting's layers as square textures behind framebuffers and runs the clears, copies,
 * brush draws and read-backs on them. createBack() must succeed first; until then ready() turns
 * those operations away. The active layer is saved with createBackup(), the brush is prepared with
 * bindtextures() and setBrushBlending(), and flushToBackBufferBrush() draws; undoStep() copies the
 * newest saved picture back. The operations share texture unit 0, the blend function and the
 * current program, so a picture fill or a copy between preparation and flush can undo the
 * preparation.
 */
#include "gpu/gles/GlesLayers.h"

#include "gpu/gles/GlesUniform.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rodozidi {

namespace {

// The transposed quad of the picture fills: the texture's first coordinate
// runs along the vertical axis.
const GLfloat kTransposedPositions[] = { -1, -1, -1, 1, 1, -1, 1, 1 };
// Texture coordinates of one stamp's six corners A, B, C, C, B, D.
const GLfloat kStampTexCoords[] = { 0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1 };

} // namespace

// Rounds down: 1.5 gives 768, and 0.3 gives 153 (from 153.6). Results below 1 are raised to 1 by
// the constructor.
int GlesLayers::sideForResolution(double resolution)
{
    return static_cast<int>(std::floor(512.0 * resolution));
}

// The results 2, 4 and 8 give sides of 1024, 2048 and 4096. At 4096 one RGBA picture takes 64 MiB,
// and createBack() makes twelve.
double GlesLayers::resolutionFor(bool ultraHigh, bool highres)
{
    if (!highres)
        return 2.0;
    return ultraHigh ? 8.0 : 4.0;
}

// Makes no GL call; createBack() does that work. The side is held at 1 or more because
// flushToBackBufferBrush() divides by it. The registry is kept by reference and must stay alive
// while this object draws.
GlesLayers::GlesLayers(std::shared_ptr<GlesContext> context, ShaderManager& shaders, double resolution,
                       GlesImageReader imageReader)
    : m_context(std::move(context))
    , m_shaders(shaders)
    , m_imageReader(std::move(imageReader))
    , m_resolution(resolution)
    , m_side(std::max(1, sideForResolution(resolution)))
{
    ensureBrushTexCoords(kInitialBrushVertices);
}

// The framebuffers are listed by hand, so a new pair must be added here too, while m_ownedTextures
// already holds every texture made here, loaded images included. backFBLAct is left out because it
// only repeats the name of one layer's framebuffer.
GlesLayers::~GlesLayers()
{
    if (!m_created || !m_context || !m_context->valid() || !m_context->makeCurrent())
        return;
    std::vector<GLuint> framebuffers = { backFBLBuffer, backFBL0, backFBL1, backFBL2, backFBL3, backFBRosette, backFB };
    framebuffers.insert(framebuffers.end(), m_ringFramebuffer.begin(), m_ringFramebuffer.end());
    glDeleteFramebuffers(static_cast<GLsizei>(framebuffers.size()), framebuffers.data());
    glDeleteTextures(static_cast<GLsizei>(m_ownedTextures.size()), m_ownedTextures.data());
}

// Has a side effect: on success the context is current on the calling thread and stays so.
bool GlesLayers::ready()
{
    return m_created && m_context && m_context->makeCurrent();
}

void GlesLayers::createBack(GLuint* framebuffer, GLuint* texture)
{
    GLuint tex = 0, fb = 0;
    glGenTextures(1, &tex);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    // The texture has no mipmaps, which the default minifying filter would demand. Clamping is
    // needed because core ES 2 cannot repeat a texture whose side is not a power of two, such as
    // 768.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_side, m_side, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logError("failed to make complete framebuffer object %x (side %d)", status, m_side);
    } else {
        // Every picture starts fully transparent.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glViewport(0, 0, m_side, m_side);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_ownedTextures.push_back(tex);
    *framebuffer = fb;
    *texture = tex;
}

bool GlesLayers::createBack()
{
    // ready() cannot serve here, as it demands m_created. A repeated call answers true without
    // touching GL; a failed first call can be tried again later.
    if (m_created || !m_context || !m_context->makeCurrent())
        return m_created;
    createBack(&backFBLBuffer, &spriteTextureLBuffer);
    createBack(&backFBL0, &spriteTextureL0);
    createBack(&backFBL1, &spriteTextureL1);
    createBack(&backFBL2, &spriteTextureL2);
    createBack(&backFBL3, &spriteTextureL3);
    createBack(&backFBRosette, &spriteTextureRosette);
    createBack(&backFB, &spriteTexture);
    for (int k = 0; k < kRingSlots; ++k) {
        createBack(&m_ringFramebuffer[static_cast<size_t>(k)], &m_ringTexture[static_cast<size_t>(k)]);
        m_ringLayer[static_cast<size_t>(k)] = 1;
    }
    m_created = true;
    // setLayer() copies the names of the layer's pair, so it has to follow their creation.
    setLayer(1);
    undocount = 0;
    if (backPic == 0)
        backPic = loadTextureWithName("BackPic.png");
    return true;
}

// Answers 0 when the context is unusable. The texture stays owned by this object, which deletes it
// in the destructor, so callers must not delete it.
GLuint GlesLayers::loadTextureWithName(const std::string& name)
{
    if (!m_context || !m_context->makeCurrent())
        return 0;
    std::optional<GlesImage> image = m_imageReader ? m_imageReader(name) : std::nullopt;
    // glTexImage2D reads width * height * 4 bytes whatever the vector holds, so an image of the
    // wrong size is treated as missing. A 2 x 3 image must bring 24 bytes.
    if (image && (image->width <= 0 || image->height <= 0
                  || image->pixels.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4))
        image.reset();
    if (!image) {
        logError("Unable to load texture image: %s", name.c_str());
        image = GlesImage { 1, 1, { 0, 0, 0, 0 } };
    }
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    m_ownedTextures.push_back(tex);
    // A power of two has a single bit set: 256 & 255 is 0, while 300 & 299 is 296. The 1 x 1
    // replacement passes too.
    auto pot = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
    if (pot(image->width) && pot(image->height))
        m_powerOfTwoTextures.push_back(tex);
    return tex;
}

bool GlesLayers::isPowerOfTwoTexture(GLuint texture) const
{
    return texture != 0 && std::find(m_powerOfTwoTextures.begin(), m_powerOfTwoTextures.end(), texture) != m_powerOfTwoTextures.end();
}

void GlesLayers::clearBackAlp(GLuint framebuffer)
{
    // A plain clear: blending a white image with (ZERO, ONE_MINUS_SRC_COLOR)
    // left a blue cast whenever the image was missing.
    if (!ready())
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // glClear obeys the scissor box and the colour mask, so settings left by earlier drawing could
    // keep part of the old picture.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, m_side, m_side);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlesLayers::clearBackAlpX(GLuint framebuffer, double red, double green, double blue)
{
    if (!ready())
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, m_side, m_side);
    glClearColor(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlesLayers::clearBackAlpXLight(GLuint framebuffer, double red, double green, double blue)
{
    clearBackAlpX(framebuffer, red, green, blue);
}

// Clears first, so that without PlainShader the buffer ends transparent, not stale. When the
// picture is drawn, blending is left at (ONE, ZERO) and unit 0 empty; a later brush flush needs
// bindtextures() and setBrushBlending() again.
void GlesLayers::clearBack(GLuint framebuffer)
{
    if (!ready())
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, m_side, m_side);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    const auto plain = m_shaders.useShader("PlainShader");
    if (plain && plain->programHandle() != 0) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, backPic);
        glUniform1i(plain->uniformLocation("my_texture"), 0);
        const GLint position = plain->attributeLocation("a_position");
        const GLint texCoords = plain->attributeLocation("texCoords");
        // GL reads this array from client memory, so no GL_ARRAY_BUFFER may be bound at this
        // point.
        glVertexAttribPointer(static_cast<GLuint>(position), 2, GL_FLOAT, GL_FALSE, 0, kTransposedPositions);
        glEnableVertexAttribArray(static_cast<GLuint>(position));
        glVertexAttribPointer(static_cast<GLuint>(texCoords), 2, GL_FLOAT, GL_FALSE, 0, gles::kQuadTexCoords);
        glEnableVertexAttribArray(static_cast<GLuint>(texCoords));
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(static_cast<GLuint>(position));
        glDisableVertexAttribArray(static_cast<GLuint>(texCoords));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The colour is kept even when the clear is skipped for want of a context. resetBackground()
// clears the same layer but leaves these fields alone.
void GlesLayers::setBackColor(const Color& colour)
{
    bred = colour.r;
    bgreen = colour.g;
    bblue = colour.b;
    clearBackAlpXLight(backFBL3, bred, bgreen, bblue);
}

void GlesLayers::resetBackground(const Color& pageColour)
{
    clearBackAlpX(backFBL3, pageColour.r, pageColour.g, pageColour.b);
}

void GlesLayers::clearBack(const Color& pageColour)
{
    logDebug("clear");
    clearBack(backFB);
    clearBackAlpX(backFBL3, pageColour.r, pageColour.g, pageColour.b);
    clearBackAlp(backFBL2);
    clearBackAlp(backFBL1);
    clearBackAlp(backFBL0);
}

// m_ringLayer keeps its old entries. That does no harm, because with undocount at 0 undoStep()
// restores nothing until createBackup() has written a slot and its layer again.
void GlesLayers::clearBackFull(const Color& pageColour)
{
    logDebug("clear full");
    lastAnnotatedSym = -1;
    lastAnnotatedFund = -1;
    clearBackAlpX(backFBL3, pageColour.r, pageColour.g, pageColour.b);
    clearBackAlp(backFBL2);
    clearBackAlp(backFBL1);
    clearBackAlp(backFBL0);
    clearBack(backFB);
    for (GLuint fb : m_ringFramebuffer)
        clearBackAlp(fb);
    undocount = 0;
}

// Copies into storage the target already has, so both must be S x S, and the target must not be
// the texture attached to the source. Callers check the context first. Unit 0 ends empty, so a
// brush texture bound there has to be bound again.
void GlesLayers::copyTexture(GLuint sourceFramebuffer, GLuint targetTexture)
{
    glBindFramebuffer(GL_FRAMEBUFFER, sourceFramebuffer);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targetTexture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, m_side, m_side);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlesLayers::createBackup()
{
    justerased = false;
    // Counted only when taken: a count without a picture would let undo
    // restore a stale one.
    if (!ready())
        return;
    if (undocount < kRingSlots)
        ++undocount;
    // The ring turns by names: the oldest slot's pair becomes slot 1 and
    // receives the copy, so a backup costs one texture copy, not five.
    std::rotate(m_ringFramebuffer.rbegin(), m_ringFramebuffer.rbegin() + 1, m_ringFramebuffer.rend());
    // The three arrays turn together because a framebuffer, its texture and its layer share an
    // index. Pairs a b c d e become e a b c d, and only e is overwritten.
    std::rotate(m_ringTexture.rbegin(), m_ringTexture.rbegin() + 1, m_ringTexture.rend());
    std::rotate(m_ringLayer.rbegin(), m_ringLayer.rbegin() + 1, m_ringLayer.rend());
    m_ringLayer[0] = m_active;
    // Has to follow the turn; before it, index 0 is still the newest backup.
    copyTexture(backFBLAct, m_ringTexture[0]);
}

void GlesLayers::restoreBackup()
{
    if (!ready())
        return;
    // The layer stored with the picture decides, not the active one, so undo stays correct after
    // setLayer() has switched.
    const int layer = m_ringLayer[0];
    copyTexture(m_ringFramebuffer[0], layerTexture(layer));
    // Slots 2..5 move down; the old slot 1 pair becomes slot 5 and takes a
    // copy of slot 5, which keeps its content.
    std::rotate(m_ringFramebuffer.begin(), m_ringFramebuffer.begin() + 1, m_ringFramebuffer.end());
    // Pairs a b c d e now stand as b c d e a. The copy below fills a from e, so slots 4 and 5 then
    // hold the same picture.
    std::rotate(m_ringTexture.begin(), m_ringTexture.begin() + 1, m_ringTexture.end());
    copyTexture(m_ringFramebuffer[kRingSlots - 2], m_ringTexture[kRingSlots - 1]);
    // Shifted, not rotated, so the last entry stays and matches the picture kept in slot 5: layers
    // 1 1 2 0 3 become 1 2 0 3 3.
    for (int k = 0; k < kRingSlots - 1; ++k)
        m_ringLayer[static_cast<size_t>(k)] = m_ringLayer[static_cast<size_t>(k + 1)];
}

// From an undocount of 1, the first call lowers it to 0 and answers true; the next reaches -1,
// resets it to 0 and answers false.
bool GlesLayers::undoStep(bool strokesRemain)
{
    if (!ready())
        return false;
    --undocount;
    if (undocount < 0) {
        undocount = 0;
        return false;
    }
    // With no strokes left the count is still used up, but the layer and the ring stay untouched.
    if (strokesRemain)
        restoreBackup();
    return true;
}

// An unknown number leaves the old layer active. m_active and the two cached names must change
// together: flushes and backups use the names, and the ring records the number.
void GlesLayers::setLayer(int layer)
{
    if (layer < 0 || layer > 3) {
        logWarning("setLayer: no layer %d", layer);
        return;
    }
    m_active = layer;
    backFBLAct = layerFramebuffer(layer);
    spriteTextureLAct = layerTexture(layer);
}

// Grows the shared pattern and never shrinks it. A stamp takes 6 vertices, or 12 floats, and a
// partial stamp counts as whole: 2500 vertices need 417 stamps, or 5004 floats, and doubling from
// 12 reaches 6144.
void GlesLayers::ensureBrushTexCoords(int count)
{
    const size_t needed = static_cast<size_t>(std::max(count, 0) + 5) / 6 * 12;
    if (m_brushTexCoords.size() >= needed)
        return;
    size_t capacity = std::max<size_t>(m_brushTexCoords.size(), 12);
    while (capacity < needed)
        capacity *= 2;
    capacity = capacity / 12 * 12;
    const size_t from = m_brushTexCoords.size();
    m_brushTexCoords.resize(capacity);
    // Only the new tail is filled. Both sizes are multiples of 12, so the last copy ends exactly
    // at the end of the array.
    for (size_t i = from; i < capacity; i += 12)
        std::memcpy(m_brushTexCoords.data() + i, kStampTexCoords, sizeof kStampTexCoords);
}

// GL keeps the bare pointer, not a copy. Growing m_brushTexCoords can move its data, so this must
// be called again after ensureBrushTexCoords().
void GlesLayers::pointBrushTexCoords(GLint location)
{
    if (location < 0)
        return;
    glVertexAttribPointer(static_cast<GLuint>(location), 2, GL_FLOAT, GL_FALSE, 0, m_brushTexCoords.data());
    glEnableVertexAttribArray(static_cast<GLuint>(location));
}

// Leaves the brush texture bound, since flushToBackBufferBrush() sets neither the texture nor the
// sampler.
void GlesLayers::bindtextures()
{
    if (!ready())
        return;
    const auto brush = m_shaders.useShader("BrushShader");
    if (!brush || brush->programHandle() == 0)
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, brushTexture);
    glUniform1i(brush->uniformLocation("my_texture"), 0);
    pointBrushTexCoords(brush->attributeLocation("texCoords"));
}

// Checks no context, so one must be current already. ONE is the normal source factor because
// colours are premultiplied. The eraser scales what is there: a source of 0.25 turns 0.8 into 0.6,
// and a source of 1 clears it.
void GlesLayers::setBrushBlending(bool glow, bool eraser)
{
    glEnable(GL_BLEND);
    if (eraser)
        glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
    else if (glow)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlesLayers::flushToBackBufferBrush(float* vertices, int count, const void* /*unused*/)
{
    if (!vertices || count <= 0 || !ready())
        return;
    blockSphere = true;
    // With S = 1024, 0 becomes -1, 512 becomes 0 and 1024 becomes 1. The caller's array is
    // overwritten, so the same vertices cannot be flushed a second time.
    const double s = m_side;
    for (int i = 0; i < 2 * count; ++i)
        vertices[i] = static_cast<float>((2.0 * vertices[i] - s) / s);
    // Through the registry, so that its record of the current program stays
    // true; it costs no GL call when the caller selected the brush already.
    const auto brush = m_shaders.useShader("BrushShader");
    if (brush && brush->programHandle() != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, backFBLAct);
        glViewport(0, 0, m_side, m_side);
        glActiveTexture(GL_TEXTURE0);
        const GLint position = brush->attributeLocation("a_position");
        const GLint texCoords = brush->attributeLocation("texCoords");
        glVertexAttribPointer(static_cast<GLuint>(position), 2, GL_FLOAT, GL_FALSE, 0, vertices);
        glEnableVertexAttribArray(static_cast<GLuint>(position));
        // A batch longer than the pattern array would read past its end.
        ensureBrushTexCoords(count);
        pointBrushTexCoords(texCoords);
        glDrawArrays(GL_TRIANGLES, 0, count);
        // Client arrays must not outlive the call: a later draw would read them.
        glDisableVertexAttribArray(static_cast<GLuint>(position));
        if (texCoords >= 0)
            glDisableVertexAttribArray(static_cast<GLuint>(texCoords));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    blockSphere = false;
}

// Clips the request to the picture, reads that part and places it in a zeroed result. A request
// wholly outside gives w * h zero pixels, not the empty vector that a size of 0 gives.
std::vector<uint8_t> GlesLayers::readPixels(GLuint framebuffer, int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0 || !ready())
        return {};
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, m_side), y1 = std::min(y + h, m_side);
    if (x0 >= x1 || y0 >= y1)
        return out;
    std::vector<uint8_t> part(static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // RGBA rows are multiples of 4 bytes, so this alignment adds no padding and partRow matches
    // what GL writes.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, part.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const size_t partRow = static_cast<size_t>(x1 - x0) * 4;
    for (int row = y0; row < y1; ++row) {
        // With x = -2 and w = 4, x0 is 0 and x1 is 2, so the two pixels read land in columns 2 and
        // 3 of the row.
        uint8_t* dst = out.data() + (static_cast<size_t>(row - y) * static_cast<size_t>(w) + static_cast<size_t>(x0 - x)) * 4;
        std::memcpy(dst, part.data() + static_cast<size_t>(row - y0) * partRow, partRow);
    }
    return out;
}

GLuint GlesLayers::layerFramebuffer(int layer) const
{
    switch (layer) {
    case 0: return backFBL0;
    case 1: return backFBL1;
    case 2: return backFBL2;
    case 3: return backFBL3;
    default: return 0;
    }
}

GLuint GlesLayers::layerTexture(int layer) const
{
    switch (layer) {
    case 0: return spriteTextureL0;
    case 1: return spriteTextureL1;
    case 2: return spriteTextureL2;
    case 3: return spriteTextureL3;
    default: return 0;
    }
}

GLuint GlesLayers::ringFramebuffer(int slot) const
{
    return slot >= 1 && slot <= kRingSlots ? m_ringFramebuffer[static_cast<size_t>(slot - 1)] : 0;
}

GLuint GlesLayers::ringTexture(int slot) const
{
    return slot >= 1 && slot <= kRingSlots ? m_ringTexture[static_cast<size_t>(slot - 1)] : 0;
}

// A slot that no backup has filled yet names layer 1, as entered by createBack().
GLuint GlesLayers::backType(int slot) const
{
    return slot >= 1 && slot <= kRingSlots ? layerFramebuffer(m_ringLayer[static_cast<size_t>(slot - 1)]) : 0;
}

} // namespace rodozidi
