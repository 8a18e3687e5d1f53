// The narrow surface the shared stroke renderer draws through, one per engine
// (the Metal view, the OpenGL ES layers): batches of textured brush triangles
// with one colour and blend mode onto the target layer, the brush image,
// fills, backups and read-back. Layers are premultiplied RGBA8 squares; pixel
// row 0 lies at clip y = -1.
#pragma once

#include "gpu/RGBAImage.h"
#include "gpu/ScreenState.h"
#include "platform/core/Geometry.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rodozidi {

class HyperbolicTiling;
class SphereView;

// What a presentation computed: the frame it showed (RGBA premultiplied,
// bottom row first; empty when nothing was shown) and, when it placed the
// secondary local-symmetry marker, that marker's centre (the engine's
// nibble4 and localSymPosSub). The OpenGL ES back end answers the centre
// only where it differs from the state's. The frame is shared, not copied:
// a back end may keep it and bring it up to date in place while nobody else
// holds it.
using SharedFrame = std::shared_ptr<const RGBAImage>;

// A box of frame pixels, [x0, x1) by [y0, y1), rows counted bottom first.
struct FrameBox {
    int x0 { 0 }, y0 { 0 }, x1 { 0 }, y1 { 0 };
    bool operator==(const FrameBox&) const = default;
};

// A back end that numbers its frames says where each differs from an
// earlier one, so that a view keeping a copy of that frame copies and redraws
// only those parts. Serials are unique in the program (nextFrameSerial); 0
// means not numbered.
struct PresentResult {
    SharedFrame frame;
    std::optional<Point> secondaryCentre;
    std::uint64_t serial { 0 };
    // The frame the changes lead from; 0: any part may differ.
    std::uint64_t changedSince { 0 };
    std::vector<FrameBox> changes;
};

inline std::uint64_t nextFrameSerial()
{
    static std::atomic<std::uint64_t> last { 0 };
    return ++last;
}

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual bool usable() const = 0;
    // Side of a layer in pixels.
    virtual int layerSide() const = 0;
    // Runs a piece of drawing with the back end ready on the calling thread
    // (the OpenGL ES engine hands it to the thread that owns its context).
    virtual void perform(const std::function<void()>& job) = 0;

    // Target of the brush batches and of the next backup: layer 0 to 3.
    virtual void setLayer(int layer) = 0;
    virtual int layer() const = 0;
    // Brush image: premultiplied RGBA, top row first.
    virtual void setBrushTexture(const RGBAImage& image) = 0;
    // Premultiplied brush colour of the triangles that follow.
    virtual void setBrushColor(float r, float g, float b, float a) = 0;
    // Blend modes: normal, glow (additive), eraser; the eraser wins.
    virtual void setGlow(bool on) = 0;
    virtual void setEraser(bool on) = 0;
    // Start of a segment: brush program, texture and coordinates bound.
    virtual void beginSegment() = 0;
    // count clip-space (x, y) pairs, six per stamp.
    virtual void drawBrush(const float* clipVertices, int count) = 0;
    // Draws what is still batched.
    virtual void flushBrush() = 0;

    virtual void fillLayer(int layer, float r, float g, float b, float a) = 0;
    // Layer 3 opaque black, layers 0 to 2 and the undo ring transparent.
    virtual void clearAll() = 0;
    // Copies the target layer into the undo ring.
    virtual void createBackup() = 0;
    // Undo: the newest backup goes back into the layer it was taken from and
    // the older ones move one place forward.
    virtual void restoreBackup() = 0;
    // The paper texture, by bundle image name.
    virtual void setPaperTexture(const std::string& name) = 0;
    // The whole layer, row 0 first (clip y = -1); empty when unusable.
    virtual RGBAImage readLayer(int layer) = 0;
    // Lays the tiles of the frame out without showing it (weakRelayout).
    virtual void layoutTiles(const ScreenState& state) = 0;
    // Composes the layers, lays the tiles out, draws the markers and shows
    // the frame.
    virtual PresentResult present(const ScreenState& state) = 0;
    // The same from the last composition (a pinch step moves the view only).
    virtual PresentResult weakPresent(const ScreenState& state) = 0;
    // The size in points the frames are drawn for, when it is fixed (the
    // Metal view is always 1024 x 768 points and the paint view fits it to
    // its height); none when the frames have the paint view's own size.
    virtual std::optional<Size> framePoints() const = 0;

    // The solid and disc views' state and touch maths (use them through
    // perform); null where the back end has none.
    virtual SphereView* sphereView() = 0;
    virtual HyperbolicTiling* hyperbolicTiling() = 0;
    // The frame the back end showed last, whoever drew it (a spin step, a
    // disc drag); empty when none.
    virtual SharedFrame presentedFrame() = 0;
    // The solid's spin asks for one sphereView()->tick() per display refresh
    // (true) or for no more (false).
    std::function<void(bool run)> onSpin;

    // A replayed stroke draws into its own layer by switching the target for
    // each batch (true), or into the layer the replay selected (false).
    virtual bool replaySwitchesLayer() const = 0;
};

} // namespace rodozidi
