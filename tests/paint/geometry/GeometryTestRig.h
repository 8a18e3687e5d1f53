// Helpers of the geometry tests: a paint view with its document store,
// stroke input on a touch view and geometry mode, plus strokes drawn in view
// points and the journal read back as a restart reads it.
#pragma once

#include "paint/replay/ReplayTestKit.h"

#include "paint/document/DocumentReader.h"
#include "paint/geometry/GeoStrokeView.h"
#include "paint/geometry/GeometryMaster.h"
#include "paint/geometry/GeometryMode.h"
#include "paint/input/PaintTouchView.h"
#include "paint/input/PaintViewInputEngine.h"
#include "paint/input/StrokeInput.h"
#include "support/InputTouchScript.h"
#include "support/QuietMasters.h"

#include <cmath>
#include <numbers>

namespace rodozidi::test {

class GeoRecordingMaster : public GeometryMaster {
public:
    std::vector<std::string> calls;
    void hideMenu() override { calls.push_back("hideMenu"); }
    void turnOffGeo() override { calls.push_back("turnOffGeo"); }
    int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

class GeoInputMaster : public QuietStrokeInputMaster {
public:
    GeoInputMaster(MyControls& c, DynamicPen& p) : m_controls(c), m_pen(p) {}
    MyControls* myControls() override { return &m_controls; }
    DynamicPen* dynamicPen() override { return &m_pen; }

private:
    MyControls& m_controls;
    DynamicPen& m_pen;
};

// The renderer's master with the solid and egg flags the double tap reads.
class GeoRenderMaster : public QuietRenderMaster {
public:
    explicit GeoRenderMaster(DynamicPen& pen) : m_pen(pen) {}
    DynamicPen* dynamicPen() override { return &m_pen; }
    bool sphereActive() const override { return sphere; }
    bool reallyEgg() const override { return egg; }
    bool isPortrait() const override { return portrait; }
    bool sphere { false };
    bool egg { false };
    bool portrait { false };

private:
    DynamicPen& m_pen;
};

class GeometryRig {
public:
    explicit GeometryRig(ReplayEngine kind = ReplayEngine::Metal, bool recording = true)
        : store(kind, recording)
    {
        store.view->setMaster(&renderMaster);
        engine = std::make_unique<PaintViewInputEngine>(*store.view);
        input = std::make_unique<StrokeInput>(*engine);
        input->setMaster(&inputMaster);
        input->setDocument(store.store.get());
        touchView->setInput(input.get());
        geometry = std::make_unique<GeometryMode>(*store.view, *store.store, *input);
        geometry->setMaster(&master);
        store.parent->addSubview(touchView);
        geometry->setPanelParent(touchView.get());
    }
    ~GeometryRig()
    {
        geometry.reset();
        touchView->removeFromSuperview();
    }

    PaintViewProperties& props() { return store.props(); }
    DocumentStrokes& lists() { return store.lists(); }
    GeoStrokeView* chooser() { return geometry->geoStrokeView(); }
    Point doc(Point view) const { return input->documentPosition(view); }
    Point view(Point doc) const { return input->viewPosition(doc); }

    // A stored stroke through the view points (force 0.3, angle 0.7, manual 0.2).
    StrokeRecord strokeThrough(const std::vector<Point>& viewPoints, bool pen = true) const
    {
        StrokeRecord r = replayStroke(0);
        r[StrokeField::PenFlag] = pen ? 1.0f : 0.0f;
        for (Point p : viewPoints)
            r.storeNewSample(doc(p), 0.3f, 0.7f, 0.2f);
        return r;
    }
    // The stroke joins the document as a live one does, then recognition runs.
    void drawAndCheck(const StrokeRecord& r)
    {
        store.addStroke(r);
        geometry->geometryCheck(r);
    }
    // A finger on the canvas: down, moves, up.
    void touch(Point from, const std::vector<Point>& moves = {}, int id = 1)
    {
        std::vector<InputStep> steps { down(id, from) };
        for (Point p : moves)
            steps.push_back(move(id, p));
        steps.push_back(up(id));
        script.run(steps);
    }
    static std::vector<StrokeRecord> read(const std::string& strokeText)
    {
        DocumentSettings settings;
        DocumentStrokes lists;
        DocumentRecordingPort port;
        DocumentReader(settings, lists, port).reconstructFromString(strokeText, true);
        return lists.strokes;
    }
    // The journal as a restart would read it: what survives a crash now.
    std::vector<StrokeRecord> journalStrokes() const { return read(store.journalText()); }
    // The document's strokes as its text keeps them (the text rounds some
    // symmetry numbers), for comparing with the journal.
    std::vector<StrokeRecord> documentAsText() { return read(DocumentWriter::strokeText(lists().strokes)); }
    int undoLines() const
    {
        const std::string text = store.journalText();
        int n = 0;
        for (size_t at = text.find("Undo!"); at != std::string::npos; at = text.find("Undo!", at + 1))
            ++n;
        return n;
    }

    StoreRig store;
    GeoRecordingMaster master;
    GeoInputMaster inputMaster { store.ctrs, store.master.pen };
    GeoRenderMaster renderMaster { store.master.pen };
    std::unique_ptr<PaintViewInputEngine> engine;
    std::unique_ptr<StrokeInput> input;
    std::shared_ptr<PaintTouchView> touchView { View::make<PaintTouchView>(Rect { 0, 0, 1024, 768 }) };
    InputTouchScript script { *touchView };
    std::unique_ptr<GeometryMode> geometry;
};

// --- shapes in view points, around (500, 400)

inline std::vector<Point> viewLine(Point a = { 300, 400 }, Point b = { 700, 400 }, int n = 30)
{
    std::vector<Point> out;
    for (int i = 0; i < n; ++i)
        out.push_back(a + (b - a) * (static_cast<double>(i) / (n - 1)));
    return out;
}

// A regular polygon from its first corner, `perSide` samples a side, ending
// one sample before the start (the ends close but not equal).
inline std::vector<Point> viewPolygon(int corners, double radius = 150, int perSide = 40, Point c = { 500, 400 })
{
    auto corner = [&](int k) {
        const double a = 2 * std::numbers::pi * k / corners + 0.3;
        return Point { c.x + radius * std::cos(a), c.y + radius * std::sin(a) };
    };
    std::vector<Point> out;
    for (int k = 0; k < corners; ++k)
        for (int j = 0; j < perSide; ++j)
            out.push_back(corner(k) + (corner(k + 1) - corner(k)) * (static_cast<double>(j) / perSide));
    out.push_back(out.front() + (out[1] - out.front()) * 0.3);
    out.erase(out.begin());
    return out;
}

// A closed curve r = radius + wobble cos(lobes t), one step short of its start.
inline std::vector<Point> viewBlob(double radius, double wobble, int lobes, int n = 80, Point c = { 500, 400 })
{
    std::vector<Point> out;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * std::numbers::pi * i / n;
        const double r = radius + wobble * std::cos(lobes * t);
        out.push_back({ c.x + r * std::cos(t), c.y + r * std::sin(t) });
    }
    return out;
}

// An open S-curve, far from straight.
inline std::vector<Point> viewWave(int n = 40)
{
    std::vector<Point> out;
    for (int i = 0; i < n; ++i)
        out.push_back({ 300 + 10.0 * i, 400 + 80 * std::sin(i * 0.2) });
    return out;
}

} // namespace rodozidi::test
