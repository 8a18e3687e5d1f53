// A paint view as both paint engines share it, behind the engine protocol.
// It holds the state its parts share and runs the life cycle (set-up, the
// resolution rule, the return from sleep, the back end); the rest is done by
// its parts, each a class of its own:
//   PaintViewStrokes    brushes, and strokes into the layers
//   PaintViewCanvas     the layers: background, paper, clears, backups
//   PaintViewPresenter  frames on the screen, the solid and disc views, the spin
//   ImageGrabbing       pictures, tiles and the snapshot
// Each engine (MyPaintView, MyPaintViewLegacy) supplies its back end and
// adds its few differences to the protocol operations; how the two draw
// differs only behind RenderBackend.
#pragma once

#include "paint/MyPaintViewProt.h"
#include "paint/render/BrushTextures.h"
#include "paint/render/RenderBackend.h"
#include "paint/render/RenderPorts.h"
#include "paint/render/StrokeRenderer.h"
#include "pen/DynamicPen.h"
#include "platform/View.h"
#include "symmetry/SymmetryEngine.h"
#include "symmetry/SymmetryPorts.h"

#include <functional>
#include <memory>
#include <string>

namespace rodozidi {

class AnnotationPens;
class DisplayLink;
class HyperbolicTiling;
class ImageGrabPort;
class ImageGrabbing;
class PaintViewCanvas;
class PaintViewPresenter;
class PaintViewStrokes;
class SphereView;

struct PaintViewOptions {
    // 0: the resolution rule from the user defaults; otherwise this one.
    double resolution { 0 };
    // Empty: the bundle's images.
    BrushImageLoader images;
    Rect frame { 0, 0, 1024, 768 };
    // The main screen's pixels per point; 0: the device settings' (else 1).
    double screenScale { 0 };
    // Replaces the engine's own back end (null: the engine cannot draw).
    std::function<std::unique_ptr<RenderBackend>(double resolution)> backendFactory;
};

// The paint view is a view of the tree: it covers the canvas and takes the
// drawing touches (stroke input); its frames come from the back end.
class PaintViewEngine : public View, public MyPaintViewProt, public SymmetryPaintView {
public:
    ~PaintViewEngine() override;

    // Which engine this is, for whoever must show or record it; drawing
    // never asks.
    virtual bool isMetal() const = 0;
    // View points to canvas points for a paint view of this height: the
    // Metal-like engine fits its 768-point-high canvas into the view.
    virtual float viewCorrection(double viewHeight) const = 0;
    // Whether the end of a disc drag also ends a pinch in progress.
    virtual bool discDragEndsPinch() const = 0;
    StrokeRenderer& renderer() { return m_renderer; }
    RenderBackend* backend() { return m_backend.get(); }
    const RenderBackend* backend() const { return m_backend.get(); }
    // The neighbours the main view controller sets; null before that.
    MyControls* controls() const { return m_ctrs; }
    RenderMaster* master() const { return m_master; }
    RenderDocumentStore* documentStore() const { return m_store; }
    // The symmetry engine's ports to neighbours made after the engine: stroke
    // input, the document store's stroke lists and the mode controls.
    SymmetryStrokeInputRelay& strokeInputPort();
    SymmetryStrokeStoreRelay& strokeStorePort();
    SymmetryModeControlsRelay& modeControlsPort();

    // --- MyPaintViewProt
    PaintViewProperties& properties() override { return m_props; }
    SymmetryEngine& symmetry() override { return m_sym; }
    bool explicitInit() override;
    void setControls(MyControls* controls) override;
    void setMaster(RenderMaster* master) override;
    void setDocumentStore(RenderDocumentStore* store) override;
    void recoverFromSleep() override;
    void layoutSubviews() override;
    int transformationCount() const override { return static_cast<int>(m_sym.transformations.size()); }
    float resolution() const override { return static_cast<float>(m_resolution); }
    void setResolution(float value) override;
    std::uint32_t spriteHandle() const override { return 0; }
    void createBack() override;
    // Kept for callers of the older engine's protocol: the back ends make,
    // bind and compose their own framebuffers inside relayout and present,
    // so nothing is left to do here.
    void updateSlaves() override {}
    bool createFramebuffer() override { return true; }
    void destroyFramebuffer() override {}
    void setFramebuffer() override {}
    void sphereRelayout() override {}
    void flushToBuffer() override {}
    void flushToBufferLayer(int /*layer*/) override {}
    void relayout() override;
    void weakRelayout() override;
    // relayout without the view's fit, from the last composition (a pinch step).
    void smrelayout();
    void createBrush() override;
    void createBrushSize(double size, double blur) override;
    void beginStroke(bool isPen) override;
    void renderLineFromPointCoalExp(Point p1, Point p2, Point p3, Point p4, bool first, bool singleton) override;
    void renderLineFromPointPlainExp(Point p1, Point p2, Point p3, Point p4, bool remote, const StrokeRecord* stroke,
        bool first, bool singleton, bool layout, bool geo) override;
    void renderLineFromPointNR(Point a, Point b, const StrokeRecord& stroke, bool first) override;
    void renderStoredStroke(const StrokeRecord& stroke, bool film) override;
    void setBrushColorWith(const Color& colour, double dense, bool glow, float alpha) override;
    void setBrushColorWithAlpha(const Color& colour, double alpha, bool glow) override;
    void setBrushColorWithRed(double red, double green, double blue, double alpha, bool glow) override;
    void setLayer0() override { setLayer(0); }
    void setLayer1() override { setLayer(1); }
    void setLayer2() override { setLayer(2); }
    void setLayer3() { setLayer(3); }
    // The target of brush batches and of the next backup, 0 to 3.
    void setLayer(int layer);
    int layerNumber() const override { return m_layerNumber; }
    void setBackColor(const Color& colour) override;
    void restoreBackColor();
    void resetBackground() override;
    void clearBack() override;
    void clearBackFull() override;
    void externalClear() override;
    void conditionalClear() override;
    void setTexture(int code) override;
    int getTexture() const override { return backtexturenumb; }
    void createBackup() override;
    RGBAImage layerImage(int layer) override;

    // --- SymmetryPaintView
    Size frameSize() const override { return bounds().size; }
    bool fullBlock() const override { return m_props.fullBlock; }
    int activeTouchCount() const override { return activeTouches; }
    void initGeometry() override;
    void setHypMode(int variant, int group) override;

    // --- solid, egg and disc views
    // The back end's sphere view and disc, carrying the engine's block and
    // view correction; null where the back end has none. Use them through
    // performOnBackend.
    SphereView* sphereView();
    HyperbolicTiling* hyperbolicTiling();
    void performOnBackend(const std::function<void()>& job);
    // The back end's latest frame (a solid or disc frame drawn outside
    // relayout) becomes the view's contents.
    void showPresentedFrame();
    // One display refresh of the solid's spin (the display link's target).
    void spinFrame(double timestamp);
    // Ends the spin at once (leaving the solid view).
    void stopAnimation();
    // The running display link of the solid's spin; empty while it stands.
    std::weak_ptr<DisplayLink> displayLink() const;

    // --- overlays (AnnotationPens)
    void renderLineFromPointAnnot(Point from, Point to) override;
    void renderLineFromPointDotted(Point from, Point to) override;
    void drawAnnotations() override;
    void forceDrawAnnotations() override;
    void redrawAnnotations() override;
    AnnotationPens& annotations() { return *m_annotations; }

    // --- images (ImageGrabbing over the engine's grab port)
    GrabResult glToUIImage() override;
    GrabResult glToUIImageTransp() override;
    GrabResult glToUIImageThumb() override;
    GrabResult glToUIImageSphere() override;
    GrabResult glToUIImageSphereTransp() override;
    GrabResult glToUIImageThumbSphere() override;
    GrabResult glToUIImageTile() override;
    GrabResult glToUIImageTileTransp() override;
    GrabResult glToUIImageTileLayer(int layer) override;
    bool takePicture() override;
    std::string postitionData() override;
    ImageGrabbing& grabbing();

    // The engine fields a screen frame is made from.
    ScreenState screenState() const;
    // How many frames relayout has shown in the view.
    int framesShown() const;

    static const char* paperImage(int code);

private:
    // The parts come first: the read-only fields below look into them.
    std::unique_ptr<PaintViewStrokes> m_strokes;

public:
    // --- engine fields that other units set or read
    float compatibilityFactor { 1.0f };
    bool lowperf { false };
    int undocount { 0 };
    bool redrawInProcess { false };
    int lastAnnotatedSym { -1 };
    // The stored background colour.
    float bred { 0 }, bgreen { 0 }, bblue { 0 };
    int backtexturenumb { 0 };
    int activeTouches { 0 };
    double minscale { 0.3 }, maxscale { 30.0 }, maxscale_rosette { 20.0 };
    // The last brush composition (its size, blur and brush) and how many
    // compositions were made; written by the brush composition only.
    const float& oldsize;
    const float& oldblur;
    const int& oldtype;
    const int& compositions;

protected:
    PaintViewEngine(SymmetryEngine::Kind kind, PaintViewOptions options);
    // The engine's own back end for the resolution; null when it cannot draw.
    virtual std::unique_ptr<RenderBackend> makeBackend(double resolution) = 0;
    virtual void layerSelected(int layer) = 0;
    // The back end's side of the image grabs.
    virtual std::unique_ptr<ImageGrabPort> makeGrabPort();
    // Whether a first-generation tablet (user default "iPad1") takes the
    // small resolution; the Metal engine never runs on one.
    virtual bool runsOnFirstTablet() const = 0;

    const PaintViewOptions& options() const { return m_options; }
    PaintViewStrokes& strokes() { return *m_strokes; }
    PaintViewCanvas& canvas() { return *m_canvas; }

private:
    // The set-up's steps, in order.
    void startValues();
    void readStartDefaults();
    bool makeDrawable();
    void startViewAndLayers();
    void startLocalSymmetry();
    // The resolution the user defaults and the device flags ask for.
    double ruleResolution();

    PaintViewOptions m_options;
    PaintViewProperties m_props;

private:
    // Made before the symmetry engine, which is given them as its neighbours.
    class Links;
    std::unique_ptr<Links> m_links;

protected:
    SymmetryEngine m_sym;
    StrokeRenderer m_renderer;
    std::unique_ptr<RenderBackend> m_backend;
    double m_resolution { 1 };
    double m_backendResolution { 0 };
    int m_layerNumber { 0 };
    MyControls* m_ctrs { nullptr };
    RenderMaster* m_master { nullptr };
    RenderDocumentStore* m_store { nullptr };
    double m_iPhoneRes { 1.0 };
    bool m_needsErase { true };

    std::unique_ptr<AnnotationPens> m_annotations;
    std::unique_ptr<PaintViewCanvas> m_canvas;
    std::unique_ptr<PaintViewPresenter> m_presenter;
    std::unique_ptr<ImageGrabPort> m_grabPort;
    std::unique_ptr<ImageGrabbing> m_grabbing;
};

} // namespace rodozidi
