// Undo and redo: the ring of layer backups and the silent replay when it has
// run out, a cleared drawing brought back, the journal lines, the user's
// settings around a redo, and the swipes with their keys.
#include "ReplayTestKit.h"

#include "paint/document/DocumentReader.h"
#include "paint/replay/RedrawProgress.h"
#include "platform/KeyStandIns.h"
#include "platform/Responder.h"
#include "platform/View.h"

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

class UndoRedoTest : public VirtualTimeTest {
protected:
    // Stroke i starts at a height of its own, so records tell apart.
    static StrokeRecord stroke(int i) { return replayStroke(6, 0, 1, { 20.0, 40.0 + 10 * i }); }
    void draw(int n)
    {
        for (int i = 0; i < n; ++i)
            rig.addStroke(stroke(i));
    }
    // The journal read back as the loader reads it.
    std::vector<StrokeRecord> journalStrokes()
    {
        DocumentSettings settings;
        DocumentStrokes lists;
        DocumentRecordingPort port;
        DocumentReader(settings, lists, port).reconstructFromString(rig.journalText(), true);
        return lists.strokes;
    }
    int undoLines() const
    {
        const std::string text = rig.journalText();
        int n = 0;
        for (size_t at = text.find("Undo!"); at != std::string::npos; at = text.find("Undo!", at + 1))
            ++n;
        return n;
    }
    StoreRig rig;
};

// The ring holds five backups: five undos restore from it, the sixth finds
// it empty and replays the one stroke left, silently.
TEST_F(UndoRedoTest, SevenStrokesThenSixUndos)
{
    draw(7);
    ASSERT_EQ(rig.view->undocount, 5);
    for (int i = 1; i <= 5; ++i) {
        rig.store->undo();
        EXPECT_EQ(rig.backend->restores, i);
        EXPECT_EQ(rig.view->undocount, 5 - i);
    }
    EXPECT_EQ(rig.redraw().accepted(), 0);
    rig.backend->segments = 0;
    rig.store->undo();
    EXPECT_EQ(rig.backend->restores, 5) << "no backup left to restore";
    EXPECT_EQ(rig.redraw().accepted(), 1);
    EXPECT_TRUE(rig.redraw().progress().indicator()) << "silent means no film, not no spinner";
    rig.settle();
    EXPECT_EQ(rig.backend->segments, 3) << "the one remaining stroke";
    EXPECT_EQ(rig.view->undocount, 1) << "the replayed stroke backed its layer up";
    EXPECT_EQ(rig.lists().strokes.size(), 1u);
    EXPECT_EQ(rig.lists().redostrokes.size(), 6u);
    EXPECT_EQ(undoLines(), 6);
    EXPECT_EQ(journalStrokes(), std::vector<StrokeRecord> { stroke(0) });
}

// A full redraw saves the layers only before the last five strokes, as
// many as the ring keeps: undo then restores the same pictures as if every
// stroke had saved its layer.
TEST_F(UndoRedoTest, UndoAfterAFullRedrawRestoresTheEarlierPictures)
{
    auto strokeOn = [](int i) { return replayStroke(7, 0, static_cast<float>(i % 3), { 15.0 + 9 * i, 30.0 + 17 * i }); };
    auto layersOf = [](StoreRig& r) {
        std::vector<RGBAImage> out;
        for (int l = 0; l < 3; ++l)
            out.push_back(r.view->layerImage(l));
        return out;
    };
    StoreRig drawing(ReplayEngine::Metal, false);
    for (int i = 0; i < 8; ++i)
        drawing.store->addStroke(strokeOn(i));
    drawing.redraw().redraw();
    drawing.settle();
    EXPECT_EQ(drawing.view->undocount, 5);
    for (int undone = 1; undone <= 5; ++undone) {
        SCOPED_TRACE(undone);
        drawing.store->undo();
        StoreRig reference(ReplayEngine::Metal, false);
        for (int i = 0; i < 8 - undone; ++i)
            reference.store->addStroke(strokeOn(i));
        reference.redraw().redraw();
        reference.settle();
        const auto want = layersOf(reference), got = layersOf(drawing);
        for (int l = 0; l < 3; ++l)
            EXPECT_TRUE(got[static_cast<size_t>(l)].pixels == want[static_cast<size_t>(l)].pixels) << "layer " << l;
    }
}

TEST_F(UndoRedoTest, AFullRedrawFillsTheRingOnce)
{
    for (int i = 0; i < 8; ++i)
        rig.store->addStroke(stroke(i));
    const int backups = rig.backend->backups;
    rig.redraw().redraw();
    rig.settle();
    EXPECT_EQ(rig.backend->backups - backups, 5);
    EXPECT_EQ(rig.view->undocount, 5);
}

TEST_F(UndoRedoTest, ClearThenUndoBringsTheDrawingBack)
{
    draw(3);
    rig.store->undo();
    ASSERT_EQ(rig.lists().redostrokes.size(), 1u);
    rig.view->externalClear();
    EXPECT_TRUE(rig.lists().strokes.empty());
    EXPECT_EQ(rig.lists().prevstrokes.size(), 2u);
    EXPECT_TRUE(rig.store->justerased);
    EXPECT_EQ(rig.journalText(), "WendeloData:\n") << "the clear started new files";

    rig.store->undo();
    EXPECT_EQ(rig.redraw().accepted(), 1) << "the picture comes back by a silent replay";
    rig.settle();
    EXPECT_EQ(rig.lists().strokes, (std::vector<StrokeRecord> { stroke(0), stroke(1) }));
    EXPECT_TRUE(rig.lists().redostrokes.empty());
    EXPECT_TRUE(rig.lists().prevstrokes.empty());
    EXPECT_FALSE(rig.store->justerased);
    EXPECT_EQ(undoLines(), 0);
    EXPECT_EQ(journalStrokes(), rig.lists().strokes);
}

TEST_F(UndoRedoTest, AStrokeAfterTheClearKeepsTheClearedDrawingAway)
{
    draw(2);
    rig.view->externalClear();
    // A drawing touch drops the kept drawing when it begins.
    rig.store->dropPreviousStrokes();
    rig.addStroke(stroke(5));
    rig.store->undo();
    EXPECT_TRUE(rig.lists().strokes.empty());
    EXPECT_EQ(rig.lists().redostrokes, std::vector<StrokeRecord> { stroke(5) });
}

TEST_F(UndoRedoTest, UndoUndoRedoJournal)
{
    draw(3);
    rig.store->undo();
    rig.store->undo();
    rig.store->redo();
    const std::string d0 = DocumentWriter::strokeEntry(stroke(0), 0);
    const std::string d1 = DocumentWriter::strokeEntry(stroke(1), 1);
    const std::string d2 = DocumentWriter::strokeEntry(stroke(2), 2);
    EXPECT_EQ(rig.journalText(), "WendeloData:\n" + d0 + d1 + d2 + "Undo!\nUndo!\n" + d1);
    EXPECT_EQ(journalStrokes(), (std::vector<StrokeRecord> { stroke(0), stroke(1) }));
    EXPECT_EQ(rig.lists().redostrokes, std::vector<StrokeRecord> { stroke(2) });
}

TEST_F(UndoRedoTest, NothingToUndoWritesNothing)
{
    rig.store->undo();
    rig.store->redo();
    EXPECT_EQ(rig.journalText(), "WendeloData:\n");
    EXPECT_EQ(rig.backend->restores, 0);
}

// Redo draws with the stroke's own layer, pen and local symmetry and gives
// the user's back.
TEST_F(UndoRedoTest, RedoKeepsTheUsersSettings)
{
    StrokeRecord local = replayStroke(6, 0, 2);
    local.symmetryRecord = { 0, 0, 6, 0, 0, 0, 1, 5, 1, 30, 40, 0.5f, 3, 20 };
    rig.addStroke(local);
    rig.store->undo();
    rig.props().localSymMode = false;
    rig.props().localSymN = 7;
    rig.view->setLayer(0);
    rig.master.pen.settings.sizetype = 4;
    const PenRecord pen = rig.master.pen.penData();
    rig.backend->segments = 0;
    rig.store->redo();
    EXPECT_EQ(rig.backend->segments, 3);
    EXPECT_FALSE(rig.props().localSymMode);
    EXPECT_EQ(rig.props().localSymN, 7);
    EXPECT_EQ(rig.view->layerNumber(), 0);
    EXPECT_EQ(rig.master.pen.penData(), pen);
}

TEST_F(UndoRedoTest, RedoWaitsForShapeEditingAndBlocks)
{
    draw(1);
    rig.store->undo();
    for (auto block : { &PaintViewProperties::geomode, &PaintViewProperties::fullBlock }) {
        rig.props().*block = true;
        rig.store->redo();
        EXPECT_TRUE(rig.lists().strokes.empty());
        rig.props().*block = false;
    }
    rig.store->redo();
    EXPECT_EQ(rig.lists().strokes.size(), 1u);
}

TEST_F(UndoRedoTest, SwipesAndTheirKeys)
{
    draw(2);
    auto touchView = View::make<View>(Rect { 0, 0, 1024, 768 });
    rig.store->installSwipes(*touchView);
    ASSERT_TRUE(touchView->performKeyCommand({ KeyStandIns::undo.front(), {} }));
    EXPECT_EQ(rig.lists().strokes.size(), 1u);
    for (const QKeyCombination& key : KeyStandIns::redo) {
        rig.store->undo();
        ASSERT_TRUE(touchView->performKeyCommand({ key, {} }));
        EXPECT_EQ(rig.lists().strokes.size(), 1u);
    }
}

} // namespace
