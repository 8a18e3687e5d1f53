// A scripted stroke on the paint view of each engine in P4: one journal
// entry with the stroke's header, and the active layer showing the four
// rotated copies.
#include "paint/document/DocumentJournal.h"
#include "paint/document/DocumentReader.h"
#include "paint/document/DocumentWriter.h"
#include "paint/input/PaintTouchView.h"
#include "paint/input/PaintViewInputEngine.h"
#include "paint/input/StrokeInput.h"
#include "paint/render/MyPaintView.h"
#include "paint/render/MyPaintViewLegacy.h"
#include "pen/MyControls.h"
#include "platform/core/Clock.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "support/DocumentFakes.h"
#include "support/InputTouchScript.h"
#include "paint/render/RenderTestKit.h"
#include "support/RenderFakes.h"
#include "support/QuietMasters.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace rodozidi::test {
namespace {

// Scripted touches run through the touch view, the stroke input and a real paint engine, and the
// results are checked in both the journal file and the layer pixels. A finished stroke goes to a
// document that appends it to the host's list and then has the journal write it. The fixture wires
// these parts together and runs each test once per engine. If the engine cannot be set up, the
// wiring is skipped, so a test has to assert ok before it touches anything else.
enum class Engine { Metal, Legacy };

// The document and the journal work on the same host. Adding a stroke only extends the host's
// list; the file changes when writeStrokeData() is called, so the order of those two calls
// matters.
class JournalDocument : public StrokeInputDocument {
public:
    JournalDocument(DocumentFakeJournalHost& host, DocumentJournal& journal) : m_host(host), m_journal(journal) {}
    int strokeCount() const override { return static_cast<int>(m_host.strokeList.size()); }
    void addStroke(const StrokeRecord& record) override { m_host.strokeList.push_back(record); }
    void writeStrokeData() override { m_journal.writeStrokeData(); }
    void setDesignMode() override { ++designChecks; }
    // No erase backup or redo list is kept by this document.
    void dropPreviousStrokes() override {}
    void clearRedoStrokes() override {}
    void createThmb() override { m_journal.createThmb(); }
    int designChecks { 0 };

private:
    DocumentFakeJournalHost& m_host;
    DocumentJournal& m_journal;
};

// Supplies the rig's own controls and pen, so the header values of a recorded stroke can be
// compared with them. It keeps references and must not be used after the rig is gone.
class EngineMaster : public QuietStrokeInputMaster {
public:
    EngineMaster(MyControls& controls, DynamicPen& pen, PaintViewEngine& view)
        : m_controls(controls), m_pen(pen), m_view(view) {}
    MyControls* myControls() override { return &m_controls; }
    DynamicPen* dynamicPen() override { return &m_pen; }
    // The layer button shows layer 2 (engine layer 1).
    void communicateLayer() override { m_view.setLayer1(); }

private:
    MyControls& m_controls;
    DynamicPen& m_pen;
    PaintViewEngine& m_view;
};

class EndToEnd : public ::testing::TestWithParam<Engine> {
protected:
    EndToEnd()
    {
        // Returning here leaves engine, input and master null and the touch view without an input.
        if (!ok)
            return;
        rig.group(9);
        engine = std::make_unique<PaintViewInputEngine>(*view);
        input = std::make_unique<StrokeInput>(*engine);
        master = std::make_unique<EngineMaster>(ctrs, rig.master.pen, *view);
        input->setMaster(master.get());
        input->setDocument(&document);
        touchView->setInput(input.get());
        journal.initStorageFile();
    }
    // The clock is installed globally, so it is taken out again to keep the virtual one from
    // reaching later tests.
    ~EndToEnd() override { Clock::install(nullptr); }

    // The view position of a drawing position under the tablet's start transform.
    Point at(Point drawing) const
    {
        const Point v = view->symmetry().globalTrafo.apply(drawing);
        // Touch positions count y downwards, drawing positions upwards. The 768 is the height of
        // the touch view's frame and has to change with it.
        return { v.x, 768 - v.y };
    }

    std::string journalText() const
    {
        // The file is opened afresh on each call, so the text is what has really been written so
        // far. A file that cannot be opened gives an empty string.
        std::ifstream in(journal.filePath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::shared_ptr<VirtualClock> clock { std::make_shared<VirtualClock>(50) };
    // The clock goes in before the engine is made.
    bool clockInstalled { (Clock::install(clock), true) };
    EngineRig rig { GetParam() == Engine::Metal ? EngineKind::Metal : EngineKind::Legacy };
    // This reference and the two below point into rig and must stay declared after it.
    std::unique_ptr<PaintViewEngine>& view { rig.view };
    MyControls& ctrs { rig.ctrs };
    bool& ok { rig.ok };
    DocumentTempFolder folder;
    DocumentFakeJournalHost host;
    DocumentJournal journal { host, folder.path() };
    JournalDocument document { host, journal };
    std::unique_ptr<PaintViewInputEngine> engine;
    std::unique_ptr<StrokeInput> input;
    std::unique_ptr<EngineMaster> master;
    std::shared_ptr<PaintTouchView> touchView { View::make<PaintTouchView>(Rect { 0, 0, 1024, 768 }) };
    InputTouchScript script { *touchView };
};

INSTANTIATE_TEST_SUITE_P(Engines, EndToEnd, ::testing::Values(Engine::Metal, Engine::Legacy),
    [](const auto& info) { return info.param == Engine::Metal ? std::string("Metal") : std::string("OpenGLES"); });

// While a blob is being filled, x and y hold sums of pixel coordinates; at the end they are
// divided into the centroid.
struct Blob {
    double x { 0 }, y { 0 };
    int pixels { 0 };
};

// Finds connected areas whose alpha is above the threshold by flood fill. The width serves for
// both axes, so the image has to be square.
std::vector<Blob> blobsOf(const RGBAImage& image, int threshold)
{
    const int S = image.width;
    std::vector<int> seen(static_cast<size_t>(S) * S, 0);
    std::vector<Blob> out;
    auto alpha = [&](int x, int y) { return image.pixels[(static_cast<size_t>(y) * S + x) * 4 + 3]; };
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            if (seen[static_cast<size_t>(y) * S + x] || alpha(x, y) <= threshold)
                continue;
            Blob b;
            std::vector<std::pair<int, int>> stack { { x, y } };
            // Pixels are marked when pushed, not when popped; otherwise a pixel reached from two
            // neighbours would be counted twice.
            seen[static_cast<size_t>(y) * S + x] = 1;
            while (!stack.empty()) {
                auto [cx, cy] = stack.back();
                stack.pop_back();
                b.x += cx;
                b.y += cy;
                ++b.pixels;
                // Diagonal neighbours do not connect, and the fill does not wrap at the border, so
                // a copy crossing the edge of the cell would count as two blobs.
                const int nx[4] = { cx + 1, cx - 1, cx, cx }, ny[4] = { cy, cy, cy + 1, cy - 1 };
                for (int i = 0; i < 4; ++i) {
                    if (nx[i] < 0 || ny[i] < 0 || nx[i] >= S || ny[i] >= S)
                        continue;
                    const size_t k = static_cast<size_t>(ny[i]) * S + nx[i];
                    if (!seen[k] && alpha(nx[i], ny[i]) > threshold) {
                        seen[k] = 1;
                        stack.push_back({ nx[i], ny[i] });
                    }
                }
            }
            b.x /= b.pixels;
            b.y /= b.pixels;
            out.push_back(b);
        }
    return out;
}

TEST_P(EndToEnd, StrokeInP4IsJournalledOnceAndPaintedInFourTurns)
{
    ASSERT_TRUE(ok) << "the engine could not be set up (no OpenGL ES context?)";
    // The cell side equals the layer image width checked below, so drawing positions can be
    // compared with layer pixels without scaling.
    ASSERT_EQ(view->symmetry().bas1.x, 256);
    const int backups = view->undocount;
    std::vector<InputStep> steps { down(1, at({ 40, 60 })) };
    // The moves run from (45, 61) to (90, 70), which puts the middle of the stroke at (67.5,
    // 65.5).
    for (int i = 1; i <= 10; ++i)
        steps.push_back(move(1, at({ 40.0 + 5 * i, 60.0 + i })));
    steps.push_back(up(1));
    script.run(steps);

    // One entry in the journal, the same record as the document's.
    ASSERT_EQ(host.strokeList.size(), 1u);
    const StrokeRecord& r = host.strokeList[0];
    const std::string text = journalText();
    EXPECT_EQ(text.rfind("WendeloData:", 0), 0u) << text;
    size_t entries = 0;
    for (size_t p = text.find("Stroke!"); p != std::string::npos; p = text.find("Stroke!", p + 1))
        ++entries;
    EXPECT_EQ(entries, 1u);
    EXPECT_NE(text.find("Stroke!0\n"), std::string::npos);
    DocumentSettings settings;
    DocumentStrokes read;
    DocumentRecordingPort port;
    DocumentReader reader(settings, read, port);
    // Reading the text back shows that the entry can be parsed and loses nothing from the samples.
    reader.reconstructFromString(text, true);
    ASSERT_EQ(read.strokes.size(), 1u);
    EXPECT_EQ(read.strokes[0].samples, r.samples);
    EXPECT_NE(text.find(DocumentWriter::strokeEntry(r, 0)), std::string::npos);

    // The header: red pen, the pen state, engine layer 1, format 3, P4.
    EXPECT_EQ(r[StrokeField::Red], 1);
    EXPECT_EQ(r[StrokeField::Green], 0);
    EXPECT_EQ(r[StrokeField::Blue], 0);
    EXPECT_FLOAT_EQ(r[StrokeField::Size], ctrs.size);
    EXPECT_FLOAT_EQ(r[StrokeField::Opacity], 1);
    EXPECT_EQ(r[StrokeField::Layer], 1);
    EXPECT_EQ(r[StrokeField::FormatVersion], 3);
    EXPECT_EQ(r[StrokeField::PenFlag], 0);
    ASSERT_EQ(r.symmetryRecord.size(), 14u);
    EXPECT_EQ(r.symmetryRecord[0], 9);
    EXPECT_EQ(r.penRecord.size(), 19u);
    // Start triple at the first moved position, then one sample per move.
    ASSERT_EQ(r.samples.size(), 12u);
    EXPECT_EQ(r.samples[0].x, 4500);
    EXPECT_EQ(r.samples[0].y, 6100);
    EXPECT_EQ(r.samples.back().x, 9000);
    EXPECT_EQ(r.samples.back().y, 7000);
    EXPECT_EQ(document.designChecks, 1);
    EXPECT_EQ(view->undocount, backups + 1);
    EXPECT_EQ(view->activeTouches, 0);

    // Four copies, a quarter turn apart about the cell's corner, on layer 1 only.
    const RGBAImage layer = view->layerImage(1);
    ASSERT_EQ(layer.width, 256);
    const auto blobs = blobsOf(layer, 40);
    ASSERT_EQ(blobs.size(), 4u);
    // A quarter turn takes (x, y) to (-y, x), and adding 256 brings it back into the cell: (67.5,
    // 65.5) becomes (190.5, 67.5). Two further turns give the other centres.
    const Point expected[4] = { { 67.5, 65.5 }, { 256 - 65.5, 67.5 }, { 256 - 67.5, 256 - 65.5 }, { 65.5, 256 - 67.5 } };
    for (const Point& e : expected) {
        bool found = false;
        for (const Blob& b : blobs)
            found = found || (std::abs(b.x - e.x) < 6 && std::abs(b.y - e.y) < 6)
                || (std::abs(b.x - e.x) < 6 && std::abs((256 - b.y) - e.y) < 6);
        EXPECT_TRUE(found) << "no copy near " << e.x << ", " << e.y;
    }
    for (size_t i = 1; i < blobs.size(); ++i)
        EXPECT_NEAR(blobs[i].pixels, blobs[0].pixels, blobs[0].pixels * 0.15);
    // The lower threshold of 8 makes this stricter than the count above, so even faint paint on
    // the other layer fails.
    EXPECT_TRUE(blobsOf(view->layerImage(0), 8).empty());
}

TEST_P(EndToEnd, EachEngineMapsTheViewToTheDocumentItsWay)
{
    ASSERT_TRUE(ok) << "the engine could not be set up (no OpenGL ES context?)";
    touchView->setFrame({ 0, 0, 512, 384 });
    SymmetryEngine& sym = view->symmetry();
    // Both the transform and its inverse are reset, so the location below reflects only how the
    // view itself is mapped.
    sym.globalTrafo = sym.iglobalTrafo = AffineTransform();
    script.run({ down(1, { 10, 0 }) });
    // Metal scales the 384 high view to 768, so x doubles to 20 and the top edge becomes 768. The
    // legacy engine keeps view points: x stays 10 and the top is 384.
    EXPECT_EQ(input->location, GetParam() == Engine::Metal ? (Point { 20, 768 }) : (Point { 10, 384 }));
    script.run({ up(1) });
}

// A stroke cut off by a second finger stays in the picture and joins the
// document, with its one backup: undo removes exactly what the user sees.
TEST_P(EndToEnd, CutOffStrokeKeepsPictureStrokesAndBackupsInStep)
{
    ASSERT_TRUE(ok) << "the engine could not be set up (no OpenGL ES context?)";
    const int backups = view->undocount;
    // The second finger lands after three moves, when there is already a stroke to keep. The first
    // finger then moves on and lifts last, which must not add another stroke or backup.
    script.run({ down(1, at({ 40, 60 })), move(1, at({ 50, 60 })), move(1, at({ 60, 62 })), move(1, at({ 70, 64 })),
        down(2, at({ 200, 200 })), move(1, at({ 120, 120 })), up(2), up(1) });
    EXPECT_EQ(host.strokeList.size(), 1u);
    EXPECT_EQ(view->undocount, backups + 1);
    EXPECT_EQ(blobsOf(view->layerImage(1), 40).size(), 4u);
    EXPECT_EQ(view->activeTouches, 0);
}

} // namespace
} // namespace rodozidi::test
