// Geometry mode on a paint view with its document store: recognition opens
// editing on the right shape, the handles answer touches within their
// radius, the journal always holds the shape on screen, undo and the modal
// mode leave nothing behind, and the double tap's entry point.
#include "GeometryTestRig.h"

#include "paint/document/DocumentJournal.h"
#include "paint/document/DocumentWriter.h"
#include "platform/Button.h"
#include "platform/KeyStandIns.h"
#include "platform/PencilInteraction.h"
#include "platform/Slider.h"

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

// Runs strokes, touches and chooser actions through a GeometryRig and compares the flags, the
// handles, the last stroke of the document and the journal with what the edit should leave. A test
// usually hands a finished stroke to drawAndCheck, which opens editing if a shape is recognised,
// and then drags a handle (nibble1, nibble2), uses the chooser or changes the pen. The modal tests
// add the stroke directly and start recognition themselves. Handles are kept in document
// coordinates, touches are given in view points, and the rig's view() and doc() convert between
// them.
class GeometryModeTest : public VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        rig = std::make_unique<GeometryRig>();
        rig->props().geometryMode = true;
    }
    void TearDown() override
    {
        // The rig is destroyed before the base fixture is torn down, the reverse of SetUp, so its
        // whole life lies inside the base's.
        rig.reset();
        VirtualTimeTest::TearDown();
    }
    // A new paint view, document and geometry mode, the switch on.
    void fresh()
    {
        // The old rig is destroyed first; assigning the new one directly would build it while the
        // old one still lived. References taken from props(), shape() or the chooser before this
        // call dangle after it.
        rig.reset();
        rig = std::make_unique<GeometryRig>();
        rig->props().geometryMode = true;
    }
    PaintViewProperties& props() { return rig->props(); }
    // The shape being edited is the last stroke. The list must not be empty, and a test that wants
    // to compare with an earlier state has to copy the record, since edits change what this
    // reference shows.
    const StrokeRecord& shape() { return rig->lists().strokes.back(); }
    Point shapeView(std::size_t i)
    {
        // Samples hold 100 times the document coordinate, so 12345 stands for 123.45; the quotient
        // is then converted to view points. The index is not checked.
        const StrokeSample& s = shape().samples[i];
        return rig->view({ s.x / 100, s.y / 100 });
    }
    // The journal read back equals the document: what a crash would keep.
    void expectJournalIsDocument(const char* when)
    {
        // The same comparison runs after many steps of one test, so the step's name has to go into
        // the failure text.
        SCOPED_TRACE(when);
        EXPECT_EQ(rig->journalStrokes(), rig->documentAsText());
    }
    std::unique_ptr<GeometryRig> rig;
};

TEST_F(GeometryModeTest, RecognitionOpensEditingOnTheShape)
{
    struct Case {
        const char* what;
        std::vector<Point> points;
        bool pen;
        GeoShapeType shape;
        std::size_t samples;
    };
    // The pen flag decides between the two freestyles: the same blob gives Freestyle with a pen
    // and FreestyleUni with a finger, and so does the wave. The square is drawn without a pen and
    // is still a square.
    const std::vector<Case> cases = {
        { "line", viewLine(), true, GeoShapeType::Line, 58 },
        { "triangle", viewPolygon(3), true, GeoShapeType::Triangle, 68 },
        { "square", viewPolygon(4), false, GeoShapeType::Square, 88 },
        { "circle", viewBlob(150, 0, 0), true, GeoShapeType::Circle, 57 },
        { "closed freestyle, pen", viewBlob(150, 40, 5), true, GeoShapeType::Freestyle, 80 },
        { "closed freestyle, finger", viewBlob(150, 40, 5), false, GeoShapeType::FreestyleUni, 80 },
        { "open freestyle", viewWave(), true, GeoShapeType::Freestyle, 40 },
        { "open freestyle, finger", viewWave(), false, GeoShapeType::FreestyleUni, 40 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a new rig the previous case would still be in editing, and the counts of 1 below
        // for hideMenu and for strokes would add up over the cases.
        fresh();
        rig->drawAndCheck(rig->strokeThrough(c.points, c.pen));
        EXPECT_EQ(rig->geometry->geotype(), c.shape);
        EXPECT_TRUE(props().geomode);
        EXPECT_TRUE(rig->input->pregeomode);
        ASSERT_TRUE(rig->chooser());
        EXPECT_TRUE(rig->chooser()->button(c.shape).isSelected());
        EXPECT_EQ(rig->master.count("hideMenu"), 1);
        ASSERT_EQ(rig->lists().strokes.size(), 1u) << "the shape took the freehand stroke's place";
        EXPECT_EQ(shape().samples.size(), c.samples);
        expectJournalIsDocument("right after recognition");
    }
}

TEST_F(GeometryModeTest, StrokesThatFitNoShapeStayAsDrawn)
{
    // Three ways to be refused: a line of only 15 points, a stroke that never leaves its place,
    // and an open zigzag of four points.
    const std::vector<std::vector<Point>> strokes = {
        viewLine({ 300, 400 }, { 315, 400 }, 5), // too short, a few samples
        { { 500, 400 }, { 500, 400 }, { 500, 400 } }, // a tap
        { { 300, 400 }, { 400, 480 }, { 500, 400 }, { 600, 470 } }, // open, few samples
    };
    for (const auto& points : strokes) {
        // The strokes pile up in one rig, which works because a refused stroke opens no editing.
        // The whole record is compared with the last one in the list, so a changed header field
        // would show as well as a changed sample.
        const StrokeRecord r = rig->strokeThrough(points);
        rig->drawAndCheck(r);
        EXPECT_FALSE(props().geomode);
        EXPECT_FALSE(rig->chooser());
        EXPECT_EQ(rig->lists().strokes.back(), r);
        EXPECT_EQ(rig->undoLines(), 0);
    }
}

TEST_F(GeometryModeTest, HandlesFollowTheirShape)
{
    rig->drawAndCheck(rig->strokeThrough(viewLine()));
    // A line's handles are its two ends, here x = 300 and x = 700.
    EXPECT_NEAR(rig->view(props().nibble1).x, 300, 0.02);
    EXPECT_NEAR(rig->view(props().nibble2).x, 700, 0.02);

    fresh();
    const auto square = viewPolygon(4);
    rig->drawAndCheck(rig->strokeThrough(square));
    // Centre and first vertex; the square's first corner sits on the handle.
    EXPECT_NEAR(rig->view(props().nibble1).x, 500, 0.5);
    EXPECT_NEAR(rig->view(props().nibble1).y, 400, 0.5);
    // The first corner is sample 3, not sample 0; the triangle test below relies on the same
    // index.
    EXPECT_NEAR(shapeView(3).x, square.front().x, 0.1);
    EXPECT_NEAR(shapeView(3).y, square.front().y, 0.1);
}

TEST_F(GeometryModeTest, HeaderFieldsFollowOnlyWhatChangesWhileEditing)
{
    StrokeRecord drawn = rig->strokeThrough(viewBlob(150, 0, 0));
    // These values are set on the record and not on the pen, so a field that recognition or a
    // later redraw refills from the current pen no longer matches.
    drawn[StrokeField::Red] = 0.25f;
    drawn[StrokeField::Size] = 0.7f;
    drawn[StrokeField::Blur] = 0.3f;
    drawn[StrokeField::Angle] = 1.5f;
    drawn[StrokeField::Layer] = 2;
    rig->drawAndCheck(drawn);
    ASSERT_EQ(rig->geometry->geotype(), GeoShapeType::Circle);
    // Nothing changed yet: the drawn values stay, the pen flag goes, the
    // symmetry record marks a closed shape.
    EXPECT_EQ(shape()[StrokeField::Red], 0.25f);
    // The f matters: 0.7 has no exact binary form, so the float 0.7f and the double 0.7 are
    // different numbers and an exact comparison would fail.
    EXPECT_EQ(shape()[StrokeField::Size], 0.7f);
    EXPECT_EQ(shape()[StrokeField::Angle], 1.5f);
    EXPECT_EQ(shape()[StrokeField::Layer], 2);
    EXPECT_EQ(shape()[StrokeField::PenFlag], 0);
    EXPECT_EQ(shape().symmetryRecord[static_cast<std::size_t>(StrokeSymmetryField::ShapeFlag)], 1);

    rig->store.ctrs.setColorR(0, 0, 1);
    props().glow = true;
    props().kalialpha = 1.0f;
    // The redraw passes on settings that changed since editing began: colour, glow and angle move
    // in the header, while size and blur keep the drawn 0.7 and 0.3 because the pen's size and
    // blur were left alone.
    rig->geometry->redrawGeoMode();
    const Color blue = rig->store.ctrs.penFColor();
    EXPECT_EQ(shape()[StrokeField::Red], blue.r);
    EXPECT_EQ(shape()[StrokeField::Blue], blue.b);
    EXPECT_EQ(shape()[StrokeField::Glow], 1);
    EXPECT_NE(shape()[StrokeField::Angle], 1.5f);
    EXPECT_EQ(shape()[StrokeField::Size], 0.7f) << "the size was not touched";
    EXPECT_EQ(shape()[StrokeField::Blur], 0.3f);
    EXPECT_EQ(shape()[StrokeField::Eraser], 0);
    expectJournalIsDocument("after a pen change");

    // The plain freestyle keeps the pen flag; a line has shape flag 0.
    rig->chooser()->freestyle();
    EXPECT_EQ(shape()[StrokeField::PenFlag], 1);
    rig->chooser()->line();
    EXPECT_EQ(shape()[StrokeField::PenFlag], 0);
    EXPECT_EQ(shape().symmetryRecord[static_cast<std::size_t>(StrokeSymmetryField::ShapeFlag)], 0);
}

TEST_F(GeometryModeTest, GrabRadiusAndTieRule)
{
    rig->drawAndCheck(rig->strokeThrough(viewLine({ 300, 400 }, { 700, 400 })));
    // The handles are 400 points apart, so in this first table no touch can be within reach of
    // both.
    const Point h1 = rig->view(props().nibble1), h2 = rig->view(props().nibble2);
    struct Case {
        const char* what;
        Point touch;
        int mover;
        bool leaves;
    };
    // The table brackets the radius by squared distance: 86 * 86 = 7396 still grabs and 87 * 87 =
    // 7569 does not. The offset (-48, 64) is 80 points long and shows that distance counts, not
    // either axis alone. Mover 0 means that no handle was taken.
    const Case cases[] = {
        { "80 points from the first handle", h1 + Point { 0, 80 }, 1, false },
        { "80 points from the second handle", h2 + Point { -48, 64 }, 2, false },
        { "90 points from both", h1 + Point { 0, -90 }, 0, true },
        { "86 points from the first (7396)", h1 + Point { -86, 0 }, 1, false },
        { "87 points from the first (7569)", h1 + Point { -87, 0 }, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig->script.run({ down(1, c.touch) });
        EXPECT_EQ(rig->geometry->geomover, c.mover);
        EXPECT_EQ(rig->input->perhapsExitGeoMode, c.leaves);
        // The touch is cancelled and not lifted, because lifting a touch that missed both handles
        // would end editing and leave the next case without a shape.
        rig->script.run({ cancelAll() });
        // Cleared by hand, so that the next case reads only what its own touch sets.
        rig->input->perhapsExitGeoMode = false;
    }
    // Equally far from both handles (both within reach): the second.
    fresh();
    // The handles are 80 points apart around (500, 400). A touch 30 below the middle is 50 from
    // both, as 40 * 40 + 30 * 30 = 2500, and so well within reach of either.
    rig->drawAndCheck(rig->strokeThrough(viewLine({ 460, 400 }, { 540, 400 }, 10)));
    ASSERT_EQ(rig->geometry->geotype(), GeoShapeType::Line);
    const Point mid = (rig->view(props().nibble1) + rig->view(props().nibble2)) * 0.5;
    rig->script.run({ down(1, mid + Point { 0, 30 }) });
    EXPECT_EQ(rig->geometry->geomover, 2);
    rig->script.run({ cancelAll() });
}

TEST_F(GeometryModeTest, DraggingKeepsTheHandlesOffsetFromTheFinger)
{
    rig->drawAndCheck(rig->strokeThrough(viewLine()));
    const Point n1 = props().nibble1, n2 = props().nibble2;
    const Point h1 = rig->view(n1);
    // The finger lands about 36 points off the handle, near enough to grab it. If the handle
    // jumped to the finger, it would be off by this (20, 30) in the checks below.
    const Point start = h1 + Point { 20, 30 };
    rig->touch(start, { start + Point { 5, 0 }, start + Point { 10, 0 } });
    // Taking the difference of two converted points cancels the view's offset, so what remains is
    // the 10 point movement in document units.
    const Point moved = rig->doc(start + Point { 10, 0 }) - rig->doc(start);
    // The handle is compared to 1e-9 but the line's first sample to 0.02 of a point, since samples
    // are kept in hundredths and handles are not.
    EXPECT_NEAR(props().nibble1.x, n1.x + moved.x, 1e-9);
    EXPECT_NEAR(props().nibble1.y, n1.y + moved.y, 1e-9);
    EXPECT_EQ(props().nibble2, n2);
    EXPECT_TRUE(props().geomode) << "a handle touch keeps editing";
    EXPECT_TRUE(rig->chooser());
    EXPECT_NEAR(shapeView(0).x, h1.x + 10, 0.02) << "the line starts at the moved handle";
    expectJournalIsDocument("after a drag");
}

TEST_F(GeometryModeTest, ATouchAwayFromTheHandlesEndsEditingWhenItLifts)
{
    rig->drawAndCheck(rig->strokeThrough(viewLine()));
    const std::vector<StrokeRecord> before = rig->lists().strokes;
    const int undos = rig->undoLines();
    // The touch starts about 320 points from both handles. It marks the possible exit when it
    // lands, and editing stays open through the moves until it lifts.
    rig->script.run({ down(1, { 500, 650 }), move(1, { 520, 640 }), move(1, { 560, 600 }) });
    EXPECT_EQ(rig->lists().strokes, before) << "moving it changes nothing";
    EXPECT_TRUE(props().geomode);
    rig->script.run({ up(1) });
    EXPECT_FALSE(props().geomode);
    EXPECT_FALSE(rig->input->pregeomode);
    EXPECT_FALSE(rig->chooser());
    EXPECT_FALSE(rig->touchView->subviews().size() > 0) << "the chooser left the screen";
    EXPECT_TRUE(props().geometryMode) << "the switch started it and stays on";
    // Editing that was started by the switch ends without this message; the modal tests below
    // expect it once.
    EXPECT_EQ(rig->master.count("turnOffGeo"), 0);
    EXPECT_EQ(rig->lists().strokes, before);
    EXPECT_EQ(rig->undoLines(), undos) << "ending writes nothing: the shape is already there";
    expectJournalIsDocument("after editing ended");
}

TEST_F(GeometryModeTest, ASecondFingerKeepsEditingOpen)
{
    rig->drawAndCheck(rig->strokeThrough(viewLine()));
    // Both fingers are far from the handles, so the first one alone would end editing when it
    // lifted, as in the test above. The second lands before that lift and the exit is dropped.
    rig->script.run({ down(1, { 500, 650 }), down(2, { 600, 650 }), move(1, { 500, 640 }),
        moveWith(2, { 600, 640 }), up(1), up(2) });
    EXPECT_TRUE(props().geomode);
    EXPECT_TRUE(rig->chooser());
}

// After any sequence of edits, and at every step of it, the journal read
// back holds exactly the drawing on screen.
TEST_F(GeometryModeTest, JournalReadBackAfterACrashIsTheShapeOnScreen)
{
    const StrokeRecord first = rig->strokeThrough(viewLine({ 100, 100 }, { 200, 160 }, 12));
    // Added straight to the store, with no recognition. It has to come through all the edits below
    // unchanged, which the check of front() confirms.
    rig->store.addStroke(first);
    expectJournalIsDocument("one plain stroke");
    rig->drawAndCheck(rig->strokeThrough(viewBlob(150, 0, 0)));
    expectJournalIsDocument("circle recognised");
    const Point rim = rig->view(props().nibble2);
    rig->touch(rim + Point { 10, 10 }, { rim + Point { 30, 10 }, rim + Point { 60, 40 } });
    expectJournalIsDocument("rim dragged");
    rig->chooser()->triangle();
    expectJournalIsDocument("switched to a triangle");
    rig->chooser()->slider().setValue(7);
    rig->chooser()->slider().sendActionsForControlEvents(ControlEvent::ValueChanged);
    // The smoothness was set while the triangle was chosen, where it has no freestyle to smooth;
    // the switch brings it into play.
    rig->chooser()->freestyleuni();
    expectJournalIsDocument("smoothed uniform freestyle");
    rig->store.ctrs.changeSize(0.9f);
    rig->geometry->redrawGeoMode();
    expectJournalIsDocument("pen size changed");
    ASSERT_EQ(rig->lists().strokes.size(), 2u);
    EXPECT_EQ(rig->lists().strokes.front(), first);
    // Compared with the pen's own size and not with 0.9, so the test does not depend on what
    // changeSize makes of its argument.
    EXPECT_EQ(rig->lists().strokes.back()[StrokeField::Size], rig->store.ctrs.size);

    // Editing ends; a new stroke; undo while its shape is edited.
    rig->touch({ 900, 700 });
    expectJournalIsDocument("editing ended");
    rig->drawAndCheck(rig->strokeThrough(viewLine({ 200, 600 }, { 600, 620 })));
    // Three strokes become two: a single undo removes the shape, does not bring back the freehand
    // stroke it replaced, and closes editing so that no handle or chooser refers to a stroke that
    // is gone.
    rig->store.store->undo();
    EXPECT_FALSE(props().geomode);
    EXPECT_FALSE(rig->chooser());
    EXPECT_EQ(rig->lists().strokes.size(), 2u) << "undo took the shape off";
    expectJournalIsDocument("undo during editing");
}

// A long drag of one handle (ten seconds of moves): the journal holds the
// shape on screen at every step, and it stays within about twice the
// drawing written whole instead of growing by a record at every move.
TEST_F(GeometryModeTest, ALongDragKeepsTheJournalBounded)
{
    // These plain strokes give the drawing some text besides the shape, and make the shape the
    // fourth stroke, the one measured with 3 below.
    for (int i = 0; i < 3; ++i)
        rig->store.addStroke(rig->strokeThrough(viewLine({ 100, 100.0 + 40 * i }, { 260, 130.0 + 40 * i }, 20)));
    rig->drawAndCheck(rig->strokeThrough(viewBlob(150, 0, 0)));
    ASSERT_EQ(rig->geometry->geotype(), GeoShapeType::Circle);
    // The length of one written shape is the unit for both limits below: the slack during the drag
    // and the comparison at the end.
    const std::size_t recordSize = DocumentWriter::strokeEntry(rig->lists().strokes.back(), 3).size();

    const Point rim = rig->view(props().nibble2);
    const Point start = rim + Point { 10, 10 };
    rig->script.run({ down(1, start) });
    constexpr int kMoves = 600;
    std::size_t largest = 0;
    for (int i = 1; i <= kMoves; ++i) {
        // Sixty moves to a second, so 600 moves take t to 10. The divisor has to be a double;
        // whole-number division would hold the finger still for the first 59 moves.
        const double t = i / 60.0;
        rig->script.run({ move(1, start + Point { 80 * std::sin(t), 60 * std::sin(1.7 * t) }) });
        const std::size_t size = rig->store.journalText().size();
        largest = std::max(largest, size);
        const std::size_t whole = DocumentWriter::strokeText(rig->lists().strokes).size();
        // The limit is twice the larger of the drawing's full text and kReplacedBudget, plus two
        // records. The budget matters for a small drawing, where twice its own text would leave
        // little room for replaced records. The full text is measured anew on each move because
        // the shape's numbers change length.
        ASSERT_LE(size, 2 * std::max(whole, DocumentJournal::kReplacedBudget) + 2 * recordSize) << "move " << i;
        // The size is checked on every move, the full read-back on every fiftieth, twelve times in
        // all.
        if (i % 50 == 0) {
            SCOPED_TRACE(i);
            expectJournalIsDocument("during the drag");
        }
    }
    rig->script.run({ up(1) });
    expectJournalIsDocument("after the drag");
    EXPECT_EQ(rig->lists().strokes.size(), 4u) << "one shape, edited";
    // Appending a record at every move would have grown it far beyond that.
    EXPECT_LT(largest * 4, kMoves * recordSize);
}

TEST_F(GeometryModeTest, TakeOffAndPutOnKeepTheRingsCount)
{
    // This stroke is what remains after the undo at the end.
    rig->store.addStroke(rig->strokeThrough(viewLine({ 100, 100 }, { 110, 100 }, 3)));
    rig->drawAndCheck(rig->strokeThrough(viewLine()));
    // Both counts are read after recognition, so what it restored or added to the ring is not
    // charged to the drag.
    const int count = rig->store.view->undocount;
    const int restores = rig->store.backend->restores;
    const Point h = rig->view(props().nibble2);
    // The touch starts exactly on the second handle and moves three times; landing and lifting
    // must add no restore of their own.
    rig->touch(h, { h + Point { 3, 0 }, h + Point { 6, 0 }, h + Point { 9, 0 } });
    EXPECT_EQ(rig->store.view->undocount, count);
    EXPECT_EQ(rig->store.backend->restores, restores + 3) << "each move takes the shape off once";
    // Undo then restores the picture before the shape from the ring.
    rig->touch({ 900, 700 });
    rig->store.store->undo();
    // The drag left the ring's count alone, so one undo uses up one entry however many moves were
    // made. A move that added an entry would make undo step back through the drag.
    EXPECT_EQ(rig->store.view->undocount, count - 1);
    EXPECT_EQ(rig->store.backend->restores, restores + 4);
    EXPECT_EQ(rig->lists().strokes.size(), 1u);
}

TEST_F(GeometryModeTest, AShapeSwitchKeepsTheHandles)
{
    rig->drawAndCheck(rig->strokeThrough(viewBlob(150, 0, 0)));
    const Point centre = props().nibble1, rimHandle = props().nibble2;
    rig->chooser()->triangle();
    EXPECT_EQ(rig->geometry->geotype(), GeoShapeType::Triangle);
    EXPECT_EQ(props().nibble1, centre);
    EXPECT_EQ(props().nibble2, rimHandle);
    // The tolerance admits rounding to a hundredth, which shifts a coordinate by at most 0.005.
    EXPECT_NEAR(shape().samples[3].x / 100, rimHandle.x, 0.006) << "first vertex on the old rim handle";
    EXPECT_NEAR(shape().samples[3].y / 100, rimHandle.y, 0.006);
    EXPECT_TRUE(rig->chooser()->button(GeoShapeType::Triangle).isSelected());
    EXPECT_EQ(rig->chooser()->button(GeoShapeType::Circle).alpha(), 0.5);

    // A line switched to a circle: centred on its first handle through its second.
    fresh();
    rig->drawAndCheck(rig->strokeThrough(viewLine()));
    const Point a = props().nibble1, b = props().nibble2;
    rig->chooser()->circle();
    EXPECT_EQ(props().nibble1, a);
    EXPECT_EQ(props().nibble2, b);
    // A circle starts at its rim handle with sample 0, unlike the polygons, whose first corner is
    // sample 3.
    EXPECT_NEAR(shape().samples[0].x / 100, b.x, 0.006);
    const StrokeSample& half = shape().samples[27]; // i = 25: half way round
    // The point opposite the rim handle is its mirror image in the centre. With handles at view x
    // 300 and 700 that is 2 * 300 - 700 = -100, left of the view; the geometry does not care.
    EXPECT_NEAR(half.x / 100, 2 * a.x - b.x, 0.01);
}

TEST_F(GeometryModeTest, SliderSmoothsFreestylesAndRegeneratesOthersUnchanged)
{
    rig->drawAndCheck(rig->strokeThrough(viewLine()));
    // A copy, because the slider's action regenerates the shape that the reference would show.
    const StrokeRecord line = shape();
    rig->chooser()->slider().setValue(10);
    rig->chooser()->slider().sendActionsForControlEvents(ControlEvent::ValueChanged);
    EXPECT_EQ(props().geoSmooth, 10);
    EXPECT_EQ(shape(), line);

    fresh();
    rig->drawAndCheck(rig->strokeThrough(viewWave()));
    const StrokeRecord raw = shape();
    // Fetched after fresh(), since the new rig has a chooser of its own. The value is set before
    // the action is sent, so the action finds the new one.
    Slider& slider = rig->chooser()->slider();
    slider.setValue(10);
    slider.sendActionsForControlEvents(ControlEvent::ValueChanged);
    // Sample 20 lies in the middle of the wave's 40, where smoothing has neighbours on both sides
    // to work with.
    EXPECT_NE(shape().samples[20], raw.samples[20]);
    EXPECT_EQ(shape().samples.front(), raw.samples.front()) << "the ends stay on the handles";
    EXPECT_EQ(shape().samples.back(), raw.samples.back());
    slider.setValue(0);
    slider.sendActionsForControlEvents(ControlEvent::ValueChanged);
    // Smoothing has to start from the drawn points each time. If it worked on its own last result,
    // going from 10 back to 0 could not restore them exactly.
    EXPECT_EQ(shape().samples, raw.samples) << "back at 0: the drawn points again";
}

TEST_F(GeometryModeTest, OpenFreestyleLeavesTheFreehandPaintUntilTheFirstEdit)
{
    // Counted before the stroke is drawn, so that a restore or a segment painted by recognition
    // itself would show.
    const int restores = rig->store.backend->restores;
    const int segments = rig->store.backend->segments;
    rig->drawAndCheck(rig->strokeThrough(viewWave()));
    EXPECT_EQ(rig->store.backend->restores, restores);
    EXPECT_EQ(rig->store.backend->segments, segments) << "nothing repainted";
    rig->chooser()->slider().setValue(2);
    rig->chooser()->slider().sendActionsForControlEvents(ControlEvent::ValueChanged);
    // The first edit takes the freehand paint off with one restore, then paints the generated
    // shape in its place.
    EXPECT_EQ(rig->store.backend->restores, restores + 1);
    EXPECT_GT(rig->store.backend->segments, segments);
}

TEST_F(GeometryModeTest, ModalModeOnAnEmptyDocumentLeavesNoFlagSet)
{
    // With the switch off, modal mode is the only thing that could set these flags, and it must
    // clear them again when there is no stroke to work on.
    props().geometryMode = false;
    rig->geometry->modalGeoMode();
    EXPECT_FALSE(props().geomodemodal);
    EXPECT_FALSE(props().geomode);
    EXPECT_FALSE(props().geometryMode);
    EXPECT_FALSE(rig->input->pregeomode);
    EXPECT_FALSE(rig->chooser());
    EXPECT_EQ(rig->master.count("turnOffGeo"), 1);
    EXPECT_EQ(rig->undoLines(), 0);
    // A stroke that fits nothing ends the same way and is journalled once.
    rig->store.addStroke(rig->strokeThrough({ { 500, 400 }, { 500, 400 } }));
    // The journal is compared as text, so even a stroke rewritten with the same content would be
    // noticed.
    const std::string journal = rig->store.journalText();
    rig->geometry->modalGeoMode();
    EXPECT_FALSE(props().geomodemodal);
    EXPECT_EQ(rig->store.journalText(), journal);
}

TEST_F(GeometryModeTest, TheDoubleTapEntersAndLeavesModalEditing)
{
    props().geometryMode = false;
    rig->store.addStroke(rig->strokeThrough(viewLine()));
    rig->geometry->pencilInteractionDidTap();
    EXPECT_TRUE(props().geomodemodal);
    EXPECT_TRUE(props().geomode);
    EXPECT_EQ(rig->geometry->geotype(), GeoShapeType::Line);
    // Kept to be compared by address: a second recognition that built a new chooser would be
    // caught even if it arrived at the same shape.
    const GeoStrokeView* panel = rig->chooser();

    // A long press meanwhile runs no second recognition.
    rig->geometry->modalGeoMode();
    EXPECT_EQ(rig->chooser(), panel);
    // One undo line, from the freehand stroke's replacement; the second call has added none.
    EXPECT_EQ(rig->undoLines(), 1);

    rig->geometry->pencilInteractionDidTap();
    EXPECT_FALSE(props().geomodemodal);
    EXPECT_FALSE(props().geomode);
    EXPECT_FALSE(props().geometryMode);
    EXPECT_FALSE(rig->chooser());
    // Modal editing reports its end to the master, unlike editing started by the switch, and
    // geometryMode is off afterwards.
    EXPECT_EQ(rig->master.count("turnOffGeo"), 1);
    EXPECT_EQ(rig->lists().strokes.size(), 1u);
    expectJournalIsDocument("the shape journalled once");

    // Ignored on the solid and the egg.
    rig->renderMaster.sphere = true;
    // The document still ends with a stroke that was recognised before, so it is the sphere flag
    // that stops the tap here. The flag is cleared before egg is set, so the two are tested apart.
    rig->geometry->pencilInteractionDidTap();
    EXPECT_FALSE(props().geomodemodal);
    rig->renderMaster.sphere = false;
    rig->renderMaster.egg = true;
    rig->geometry->pencilInteractionDidTap();
    EXPECT_FALSE(props().geomodemodal);
}

TEST_F(GeometryModeTest, TheSideButtonAndKeyReachTheDoubleTapOnMetalOnly)
{
    auto surface = View::make(Rect { 0, 0, 100, 100 });
    rig->geometry->installPencilInteraction(*surface);
    ASSERT_EQ(surface->gestureRecognizers().size(), 1u);
    // The cast gives null for any other kind of recognizer, and the assertion stops the test
    // before the pointer is used.
    auto pencil = std::dynamic_pointer_cast<PencilInteraction>(surface->gestureRecognizers().front());
    ASSERT_TRUE(pencil);
    EXPECT_EQ(pencil->keyEquivalents, KeyStandIns::pencilDoubleTap);
    // The stroke has to be there before the button is pressed, since modal mode on an empty
    // document ends at once and would leave the flag false.
    rig->store.addStroke(rig->strokeThrough(viewLine()));
    props().geometryMode = false;
    EXPECT_TRUE(pencil->penButtonPressed());
    EXPECT_TRUE(props().geomodemodal);

    GeometryRig gles(ReplayEngine::Legacy);
    auto other = View::make(Rect { 0, 0, 100, 100 });
    gles.geometry->installPencilInteraction(*other);
    EXPECT_TRUE(other->gestureRecognizers().empty());
}

TEST_F(GeometryModeTest, ChooserBarSitsLowerOnElevenInchScreensWithMetal)
{
    // Set before the stroke is drawn, because recognition is what puts the chooser on screen.
    rig->store.defaults->setBool("zoll11", true);
    rig->drawAndCheck(rig->strokeThrough(viewLine()));
    EXPECT_EQ(rig->chooser()->frame(), (Rect { 0, 25, 1500, 60 }));

    GeometryRig gles(ReplayEngine::Legacy);
    gles.drawAndCheck(gles.strokeThrough(viewLine()));
    ASSERT_TRUE(gles.chooser());
    EXPECT_EQ(gles.chooser()->frame(), (Rect { 0, 0, 1500, 60 }));
}

// Scripted touches with the switch on: the stroke is recognised when it ends.
TEST_F(GeometryModeTest, ADrawnStrokeIsRecognisedWhenItEnds)
{
    // Moves of 10 points carry the finger from x = 300 to 700 along y = 300, a straight line far
    // longer than the 15 points refused above. Nothing but these input steps starts the
    // recognition.
    std::vector<InputStep> steps { down(1, { 300, 300 }) };
    for (int i = 1; i <= 40; ++i)
        steps.push_back(move(1, { 300 + 10.0 * i, 300 }));
    steps.push_back(up(1));
    rig->script.run(steps);
    ASSERT_EQ(rig->lists().strokes.size(), 1u);
    EXPECT_EQ(rig->geometry->geotype(), GeoShapeType::Line);
    EXPECT_TRUE(props().geomode);
    expectJournalIsDocument("drawn and recognised");
    // The next touch on the canvas edits, it does not draw.
    rig->touch({ 500, 700 }, { { 510, 700 } });
    // The touch at (500, 700) is about 447 points from both handles, so it ends editing and adds
    // no second stroke.
    EXPECT_EQ(rig->lists().strokes.size(), 1u);
    EXPECT_FALSE(props().geomode);
}

} // namespace
