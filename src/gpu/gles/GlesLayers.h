// The OpenGL ES engine's pictures: square S x S textures (S = floor(512 x
// resolution)), each the colour target of a framebuffer: the layer composite,
// paint layers 0 to 2, layer 3 (opaque background colour with annotations),
// the export tile target, the back picture and the five slots of the undo ring
// (UndoTextureRing, slot 1 the newest). Also the fills, the ring's push and
// pop, and the brush flush into the active layer.
//
// Pictures are premultiplied RGBA8. Every operation first makes the context
// current on the calling thread and does nothing when it cannot (a dead
// context, or one owned by another thread; the context logs that once). The
// engine runs these operations on the thread of its GlesThread: other threads
// (the main thread, the serial redraw queue) hand them over with run()/post().
#pragma once

#include "gpu/gles/GlesContext.h"
#include "gpu/gles/GlesImage.h"
#include "gpu/gles/ShaderManager.h"
#include "platform/core/Color.h"

#include <GLES2/gl2.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace rodozidi {

class GlesLayers {
public:
    static constexpr int kRingSlots = 5;
    // Brush vertices the texture-coordinate array holds at start; it grows
    // (doubling) for larger batches.
    static constexpr int kInitialBrushVertices = 2500;

    // S for a resolution: floor(512 x resolution).
    static int sideForResolution(double resolution);
    // The engine's resolution from the user defaults: 4; 8 with "ultraHigh";
    // 2 whenever "highres" is off.
    static double resolutionFor(bool ultraHigh, bool highres);

    // The registry must hold "PlainShader" and "BrushShader" (see
    // registerEnginePrograms) before anything is drawn.
    GlesLayers(std::shared_ptr<GlesContext> context, ShaderManager& shaders, double resolution,
               GlesImageReader imageReader = readBundleImage);
    // Deletes the GL objects when the context can be made current here.
    ~GlesLayers();
    GlesLayers(const GlesLayers&) = delete;
    GlesLayers& operator=(const GlesLayers&) = delete;

    int side() const { return m_side; }
    double resolution() const { return m_resolution; }

    // createBack: the twelve pairs, all transparent; layer 1 active; the ring
    // empty. False when the context is dead.
    bool createBack();
    // createBack:tex: one transparent S x S pair.
    void createBack(GLuint* framebuffer, GLuint* texture);
    // loadTextureWithName: a new texture with the bundle image (linear
    // filters, default wrap). A missing image gives a 1 x 1 transparent
    // texture after one log line.
    GLuint loadTextureWithName(const std::string& name);
    // Whether a texture made by loadTextureWithName has power-of-two sides
    // (only those may repeat in ES 2); false for other names.
    bool isPowerOfTwoTexture(GLuint texture) const;

    // clearBackAlp: the buffer becomes (0, 0, 0, 0).
    void clearBackAlp(GLuint framebuffer);
    // clearBackAlpX / clearBackAlpXLight: the buffer becomes (r, g, b, 1).
    void clearBackAlpX(GLuint framebuffer, double red, double green, double blue);
    void clearBackAlpXLight(GLuint framebuffer, double red, double green, double blue);
    // clearBack: fills the buffer with the back picture (replacing).
    void clearBack(GLuint framebuffer);

    // setBackColor: keeps the colour's red, green, blue (alpha ignored: layer 3
    // stays opaque) and clears layer 3 to it. The engine then redraws the
    // annotations and relays out.
    void setBackColor(const Color& colour);
    // resetBackground: layer 3 cleared to the background page's colour.
    void resetBackground(const Color& pageColour);
    // clearBack: back picture, layer 3 in the page colour, layers 2, 1, 0
    // transparent; the ring is kept.
    void clearBack(const Color& pageColour);
    // clearBackFull: as clearBack, and the ring emptied (slots transparent,
    // undocount 0); the annotation caches are invalidated.
    void clearBackFull(const Color& pageColour);

    // createBackup: pushes the active layer into the ring (slot 1), the oldest
    // of five falls out; undocount grows up to 5 (not when nothing could be
    // copied).
    void createBackup();
    // The ring's pop: copies slot 1 into the layer it was taken from, moves
    // slots 2 to 5 (and their layers) down; slot 5 keeps its content.
    void restoreBackup();
    // The engine's undo step: undocount - 1; below 0 it is set to 0 and false
    // asks for a full redraw; otherwise the newest backup is restored when
    // strokes remain, and true. False, with nothing changed, when the context
    // is not usable here.
    bool undoStep(bool strokesRemain);

    // setLayer0 .. setLayer3: the active layer for brush flushes and backups.
    void setLayer(int layer);
    int activeLayer() const { return m_active; }

    // flushToBackBufferBrush:vertexCount:texBuffer: — `vertices` holds `count`
    // (x, y) pairs in layer pixels (0 to S), six per stamp (A, B, C, C, B, D);
    // they are converted in place to clip space, (2v - S) / S, and drawn as
    // triangles into the active layer with "BrushShader", whose colour,
    // blending and texture the caller has set (bindtextures).
    void flushToBackBufferBrush(float* vertices, int count, const void* unused = nullptr);
    // bindtextures: unit 0 := brushTexture, "my_texture" := 0, "texCoords"
    // from the shared stamp pattern.
    void bindtextures();
    // The brush blending: normal (ONE, ONE_MINUS_SRC_ALPHA), glow (SRC_ALPHA,
    // ONE), eraser (ZERO, ONE_MINUS_SRC_COLOR); the eraser wins over glow.
    static void setBrushBlending(bool glow, bool eraser);

    // Reads w x h pixels at (x, y) of a framebuffer (RGBA, bottom row first);
    // the part outside the S x S square reads as zero. Empty when the context
    // is dead.
    std::vector<uint8_t> readPixels(GLuint framebuffer, int x, int y, int w, int h);

    // Framebuffer of layer 0..3 (0 for another number).
    GLuint layerFramebuffer(int layer) const;
    GLuint layerTexture(int layer) const;
    // Ring slot 1..5 (0 for another number), and the framebuffer of the layer
    // the slot restores into (backType1 .. backType5).
    GLuint ringFramebuffer(int slot) const;
    GLuint ringTexture(int slot) const;
    GLuint backType(int slot) const;

    // Pairs of the inventory.
    GLuint backFBLBuffer { 0 }, spriteTextureLBuffer { 0 };
    GLuint backFBL0 { 0 }, spriteTextureL0 { 0 };
    GLuint backFBL1 { 0 }, spriteTextureL1 { 0 };
    GLuint backFBL2 { 0 }, spriteTextureL2 { 0 };
    GLuint backFBL3 { 0 }, spriteTextureL3 { 0 };
    GLuint backFBRosette { 0 }, spriteTextureRosette { 0 };
    GLuint backFB { 0 }, spriteTexture { 0 };
    GLuint backFBLAct { 0 }, spriteTextureLAct { 0 };

    int undocount { 0 };
    bool justerased { false };
    float bred { 1 }, bgreen { 1 }, bblue { 1 };
    // The back picture ("BackPic.png"), loaded by createBack.
    GLuint backPic { 0 };
    // The current brush image, made by the brush creation.
    GLuint brushTexture { 0 };
    // Annotation caches; -1 makes the next annotation pass redraw.
    int lastAnnotatedSym { -1 };
    int lastAnnotatedFund { -1 };
    // Set for the duration of a brush flush: sphere frames skip meanwhile.
    bool blockSphere { false };

private:
    bool ready();
    void copyTexture(GLuint sourceFramebuffer, GLuint targetTexture);
    void ensureBrushTexCoords(int count);
    void pointBrushTexCoords(GLint location);

    std::shared_ptr<GlesContext> m_context;
    ShaderManager& m_shaders;
    GlesImageReader m_imageReader;
    double m_resolution;
    int m_side;
    bool m_created { false };
    int m_active { 1 };
    // Ring slots 1..5 at index 0..4: framebuffer, texture, layer restored into.
    std::array<GLuint, kRingSlots> m_ringFramebuffer {};
    std::array<GLuint, kRingSlots> m_ringTexture {};
    std::array<int, kRingSlots> m_ringLayer {};
    std::vector<float> m_brushTexCoords;
    std::vector<GLuint> m_ownedTextures;
    std::vector<GLuint> m_powerOfTwoTextures;
};

} // namespace rodozidi
