// The image operations of the OpenGL ES engine: the plane picture and its
// thumbnail, the solid or disc view and its thumbnail (read from the
// on-screen framebuffer after drawing the wanted view), one repeat tile of the
// pattern (read from the export tile framebuffer and assembled on the CPU,
// with the hexagonal copies and the re-cut of squeezed centred tiles) and one
// tile of a single layer.
//
// A region that reaches past its framebuffer is read clipped; the part
// outside reads as zero, never as undefined memory. sphereScale and
// globalTrafo are restored after every operation.
#pragma once

#include "gpu/gles/GlesPicture.h"
#include "gpu/gles/GlesProjection.h"
#include "gpu/gles/GlesScreen.h"
#include "gpu/gles/GlesScreenLayout.h"
#include "gpu/gles/GlesViewState.h"
#include "symmetry/SphereView.h"

#include <GLES2/gl2.h>

#include <string>

namespace rodozidi {

struct GlesReadRegion {
    int x { 0 }, y { 0 }, w { 0 }, h { 0 };
    bool operator==(const GlesReadRegion&) const = default;
};

class GlesReadBack {
public:
    GlesReadBack(GlesScreen& screen, GlesScreenLayout& layout, GlesProjection& projection, GlesViewState& state,
                 SphereView& sphere);

    GlesPicture glToUIImage();
    GlesPicture glToUIImageThumb();
    GlesPicture glToUIImageSphere(bool transparent);
    GlesPicture glToUIImageSphere() { return glToUIImageSphere(false); }
    GlesPicture glToUIImageSphereTransp() { return glToUIImageSphere(true); }
    GlesPicture glToUIImageThumbSphere();
    GlesPicture glToUIImageTile();
    GlesPicture glToUIImageTileLayer(int layer);

    // The regions and sizes the operations use, for a framebuffer of W x H.
    static GlesReadRegion pictureRegion(const GlesViewState& state, int W, int H);
    static GlesReadRegion thumbRegion(const GlesViewState& state, int W, int H);
    static GlesReadRegion sphereRegion(const GlesViewState& state, int W, int H);
    static GlesReadRegion thumbSphereRegion(const GlesViewState& state, int W, int H);
    // Tile size in pixels (before the layer tile's expand / 2).
    static void tileSize(const GlesViewState& state, double resolution, int& w, int& h);
    static void layerTileSize(const GlesViewState& state, double resolution, int& w, int& h);

    // Reads w x h pixels at (x, y) of the bound-to-be framebuffer whose
    // colour buffer is fbWidth x fbHeight; outside it the bytes are zero.
    static std::vector<uint8_t> readClipped(GLuint framebuffer, int fbWidth, int fbHeight, const GlesReadRegion& r);

    // The CPU steps of the tile, exposed for tests: the assembly of the read
    // bytes (with the hexagonal copies for exporttype 2) and the re-cut of a
    // squeezed centred tile.
    static GlesPicture assembleTile(const std::vector<uint8_t>& bytes, int w, int h, const GlesViewState& state,
                                    double resolution);
    static GlesPicture recutSqueezedTile(const GlesPicture& tile, double squeeze);
    // The layer tile's row rule for hexagonal tiles (exporttype 2, h > w).
    static GlesPicture layerTileFromBytes(std::vector<uint8_t> bytes, int w, int h, const GlesViewState& state,
                                          double resolution);

private:
    GlesPicture readScreen(const GlesReadRegion& r);
    bool ready();

    GlesScreen& m_screen;
    GlesScreenLayout& m_layout;
    GlesProjection& m_projection;
    GlesViewState& m_state;
    SphereView& m_sphere;
};

} // namespace rodozidi
