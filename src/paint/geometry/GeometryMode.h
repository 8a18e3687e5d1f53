// Geometry mode of a paint view: a finished stroke is recognised as a line,
// a closed shape or a freestyle curve and replaced by an ideal shape with
// two handles; touches near a handle drag it and the shape follows, a touch
// away from both ends editing. The shape chooser panel switches the shape
// and smooths freestyle curves.
//
// The journal always holds what the user sees: the shape is journalled when
// it is made, and every change writes "Undo!" and the new shape, so a crash
// during editing loses nothing.
//
// One per paint view, made after its document store and stroke input; it is
// the stroke input's geometry port and the document store's way out of
// editing before an undo. The main screen calls pencilInteractionDidTap for
// the pen's double tap (installPencilInteraction adds the side button and
// the key), modalGeoMode for the long press on the geometry button,
// redrawGeoMode after every pen change and exitGeoMode where editing must end.
#pragma once

#include "paint/document/StrokeRecord.h"
#include "paint/geometry/GeoShapeType.h"
#include "paint/input/StrokeInputPorts.h"

#include <memory>

namespace rodozidi {

class GeoStrokeView;
class GeometryMaster;
class PaintDocumentStore;
class PaintViewEngine;
class StrokeInput;
class View;

class GeometryMode final : public StrokeInputGeometry {
public:
    // Registers itself with the stroke input and the document store.
    GeometryMode(PaintViewEngine& engine, PaintDocumentStore& store, StrokeInput& input);
    ~GeometryMode() override;
    GeometryMode(const GeometryMode&) = delete;
    GeometryMode& operator=(const GeometryMode&) = delete;

    void setMaster(GeometryMaster* master) { m_master = master; }
    // The view the chooser panel is put on, in its coordinates; it must be
    // above the view that takes the canvas touches. Null: the paint view.
    void setPanelParent(View* parent) { m_panelParent = parent; }

    // --- what the main screen calls
    // The pen's double tap (desktop: its side button or Ctrl+G): enters the
    // modal geometry mode on the last stroke, or ends the shape in progress.
    // Ignored while the solid or the egg view is shown.
    void pencilInteractionDidTap();
    // Adds the double tap's stand-ins (side button, key) to the view that
    // takes the canvas touches; the Metal engine only, as on the tablet.
    void installPencilInteraction(View& touchView);
    // Recognition once on the document's last stroke; editing it switches
    // geometryMode off again when it ends. Nothing is left set when nothing
    // is recognised (an empty document included).
    void modalGeoMode();
    // A pen change applies to the shape being edited.
    void redrawGeoMode();
    bool isInGeoMode() const;
    // Ends shape editing (the shape stays, already journalled); does nothing
    // when no shape is edited.
    void exitGeoMode();

    // --- StrokeInputGeometry
    void touchesBeganGeo(const TouchSet& touches, const Event& event) override;
    void touchesMovedGeo(const TouchSet& touches, const Event& event) override;
    void touchesEndedGeo(const TouchSet& touches, const Event& event) override;
    void geometryCheck(const StrokeRecord& stroke) override;

    // --- shapes
    // Sets up a shape from a recognised stroke (type, handles, reference
    // points, the stroke's copy) without generating it.
    void transformSilent(GeoShapeType type, const StrokeRecord& stroke);
    // transformSilent, then generateGeoStroke with the stroke.
    void transform(GeoShapeType type, const StrokeRecord& stroke);
    // The stroke rebuilt as the current shape takes the place of the
    // document's last stroke, on the layer and in the journal.
    void generateGeoStroke(StrokeRecord stroke);
    void generateGeoStroke();
    // The document's last stroke off (to the redo list, the layer restored
    // from the ring) and back on (replayed), as one generation pairs them.
    void geoundo();
    void georedo();
    void setupGeoStrokeView(const StrokeRecord& stroke);
    void setGeoSmooth(float smoothness);
    Point nibble1() const;
    Point nibble2() const;
    void setNibble1(Point p);
    void setNibble2(Point p);

    GeoShapeType geotype() const { return m_geotype; }
    GeoStrokeView* geoStrokeView() const { return m_chooser.get(); }
    std::shared_ptr<GeoStrokeView> chooser() const { return m_chooser; }
    // While set, generation neither restores the layer nor repaints.
    bool geoNoRed { false };
    bool geocirclelike { false };
    int geovertcount { 0 };
    float geodiscrepancy { 0 };
    // The handle being dragged: 0 none, 1 nibble1, 2 nibble2.
    int geomover { 0 };

    // A touch farther than this (squared, view points) from both handles
    // ends editing when it lifts.
    static constexpr float kGrabRadiusSquared = 7500;

private:
    // The pen as the stroke was drawn, to tell later changes from it.
    struct Appearance {
        float r { 0 }, g { 0 }, b { 0 };
        float size { 0 }, blur { 0 }, alp { 0 };
        float glow { 0 }, erase { 0 }, brush { 0 };
        float ang { 0 };
    };
    void memorizeAppearance();
    void refreshHeader(StrokeRecord& stroke) const;
    void appendShape(StrokeRecord& stroke) const;
    // A recognised stroke: the menu closes, the chooser opens.
    void beginEditing(const StrokeRecord& stroke);
    void chooseFromPanel(GeoShapeType type);
    // exitGeoMode as a lifting touch does it: geomode follows and the
    // handles go.
    void endEditing();
    Point touchPosition(const TouchSet& touches) const;
    Point toView(Point documentPosition) const;
    float manualValue() const;

    PaintViewEngine& m_engine;
    PaintDocumentStore& m_store;
    StrokeInput& m_input;
    GeometryMaster* m_master { nullptr };
    View* m_panelParent { nullptr };
    std::shared_ptr<GeoStrokeView> m_chooser;

    GeoShapeType m_geotype { GeoShapeType::None };
    StrokeRecord m_oldstroke;
    Point m_oldpt1, m_oldpt2;
    Appearance m_mem;
    bool m_geoWasOff { false };
    Point m_startpos, m_startpos1, m_startpos2;
};

} // namespace rodozidi
