// The engine protocol: what the main view controller, the menus and the
// export code may ask of a paint view, whichever engine draws it (the
// Metal-like MyPaintView or the OpenGL ES MyPaintViewLegacy). Operations
// one engine has nothing to do for answer harmlessly there.
#pragma once

#include "gpu/RGBAImage.h"
#include "paint/PaintViewProperties.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

#include <cstdint>
#include <string>

namespace rodozidi {

class DynamicPen;
class MyControls;
class RenderDocumentStore;
class RenderMaster;
class SymmetryEngine;
struct StrokeRecord;
struct GrabResult;

class MyPaintViewProt {
public:
    virtual ~MyPaintViewProt() = default;

    // --- properties (plain values) and the symmetry state
    virtual PaintViewProperties& properties() = 0;
    virtual SymmetryEngine& symmetry() = 0;

    // --- life cycle
    // The set-up; false when the engine cannot draw (no OpenGL ES context).
    virtual bool explicitInit() = 0;
    virtual void setControls(MyControls* controls) = 0;
    virtual void setMaster(RenderMaster* master) = 0;
    virtual void setDocumentStore(RenderDocumentStore* store) = 0;
    virtual void recoverFromSleep() = 0;
    virtual void layoutSubviews() = 0;
    virtual int transformationCount() const = 0;
    virtual float resolution() const = 0;
    virtual void setResolution(float value) = 0;
    virtual std::uint32_t spriteHandle() const = 0;
    virtual void createBack() = 0;
    virtual void updateSlaves() = 0;
    virtual bool createFramebuffer() = 0;
    virtual void destroyFramebuffer() = 0;
    virtual void setFramebuffer() = 0;
    virtual void sphereRelayout() = 0;
    virtual void flushToBuffer() = 0;
    virtual void flushToBufferLayer(int layer) = 0;
    virtual void relayout() = 0;
    virtual void weakRelayout() = 0;

    // --- brushes
    virtual void createBrush() = 0;
    virtual void createBrushSize(double size, double blur) = 0;

    // --- strokes
    // Stroke start as stroke input does it: per-stroke state reset, brush
    // copied and composed, the selected layer asked for.
    virtual void beginStroke(bool isPen) = 0;
    virtual void renderLineFromPointCoalExp(Point p1, Point p2, Point p3, Point p4, bool first, bool singleton) = 0;
    virtual void renderLineFromPointPlainExp(Point p1, Point p2, Point p3, Point p4, bool remote,
        const StrokeRecord* stroke, bool first, bool singleton, bool layout, bool geo) = 0;
    virtual void renderLineFromPointNR(Point a, Point b, const StrokeRecord& stroke, bool first) = 0;
    // One stored stroke from its record, with a dynamic pen of its own.
    virtual void renderStoredStroke(const StrokeRecord& stroke, bool film) = 0;

    // --- brush colour
    virtual void setBrushColorWith(const Color& colour, double dense, bool glow, float alpha) = 0;
    virtual void setBrushColorWithAlpha(const Color& colour, double alpha, bool glow) = 0;
    virtual void setBrushColorWithRed(double red, double green, double blue, double alpha, bool glow) = 0;

    // --- canvas, background and layers
    virtual void setLayer0() = 0;
    virtual void setLayer1() = 0;
    virtual void setLayer2() = 0;
    virtual int layerNumber() const = 0;
    virtual void setBackColor(const Color& colour) = 0;
    virtual void resetBackground() = 0;
    virtual void clearBack() = 0;
    virtual void clearBackFull() = 0;
    virtual void erase() = 0;
    virtual void externalClear() = 0;
    virtual void conditionalClear() = 0;
    virtual void setTexture(int code) = 0;
    virtual int getTexture() const = 0;
    virtual void createBackup() = 0;

    // --- read-back of one layer (0 to 3), row 0 first
    virtual RGBAImage layerImage(int layer) = 0;

    // --- overlays: lines in pattern coordinates, through every symmetry,
    // with the pen the overlay painters chose
    virtual void renderLineFromPointAnnot(Point from, Point to) = 0;
    virtual void renderLineFromPointDotted(Point from, Point to) = 0;
    virtual void drawAnnotations() = 0;
    virtual void forceDrawAnnotations() = 0;
    virtual void redrawAnnotations() = 0;

    // --- images: the picture, its thumbnail, the 3-D picture, the tiles
    virtual GrabResult glToUIImage() = 0;
    virtual GrabResult glToUIImageTransp() = 0;
    virtual GrabResult glToUIImageThumb() = 0;
    virtual GrabResult glToUIImageSphere() = 0;
    virtual GrabResult glToUIImageSphereTransp() = 0;
    virtual GrabResult glToUIImageThumbSphere() = 0;
    virtual GrabResult glToUIImageTile() = 0;
    virtual GrabResult glToUIImageTileTransp() = 0;
    virtual GrabResult glToUIImageTileLayer(int layer) = 0;
    // Flash, picture, save; answers whether the picture was saved.
    virtual bool takePicture() = 0;
    virtual std::string postitionData() = 0;
};

} // namespace rodozidi
