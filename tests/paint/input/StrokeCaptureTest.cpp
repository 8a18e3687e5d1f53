// Stroke capture driven by scripted touches: the record a stroke leaves
// (header, sample encoding), the movement threshold, the coalesced-sample
// stride, the dot rule and the end sequence.
#include "InputTestRig.h"

#include "platform/core/Log.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace rodozidi::test {
namespace {

// Scripted touches run through a fresh InputRig, and the checks read what they leave: tmpstroke
// while the finger is down, the document's strokes after it lifts, and the segments and calls
// noted by the fake engine. A touch-down stores three equal start samples, and the first move
// triggers the layer backup. If that move passes the threshold it overwrites the start samples,
// while later accepted moves append a sample and draw a segment. Lifting may add a dot before the
// record goes to the document. View y runs down and document y up, so 200 becomes 768 - 200 = 568,
// stored as 56800.
TEST(StrokeCapture, TapIsOneDotAndARecordOf35FieldsJournalledInOrder)
{
    InputRig rig;
    rig.run({ down(1, { 300, 200 }), up(1) });
    ASSERT_EQ(rig.document.strokes.size(), 1u);
    const StrokeRecord& r = rig.document.strokes[0];
    EXPECT_EQ(r.fieldCount(), 35u);
    ASSERT_EQ(r.samples.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(samplePoint(r, i), (Point { 30000, 56800 })) << i;
    // One dot at the touch-down position, after the layer snapshot.
    ASSERT_EQ(rig.engine.segments.size(), 1u);
    EXPECT_TRUE(rig.engine.segments[0].singleton);
    EXPECT_EQ(rig.engine.segments[0].p1, (Point { 300, 568 }));
    EXPECT_EQ(rig.engine.segments[0].p4, (Point { 300, 568 }));
    EXPECT_EQ((std::vector<std::string> { "brush", "backup", "dot" }), rig.engine.calls);
    EXPECT_EQ((std::vector<std::string> { "dropPreviousStrokes", "clearRedoStrokes", "addStroke", "writeStrokeData",
                  "setDesignMode", "createThmb" }),
        rig.document.calls);
    EXPECT_EQ(rig.master.count("checkForHints"), 1);
    EXPECT_FALSE(rig.input.legalTouch);
    EXPECT_FALSE(rig.engine.props.inStroke);
    EXPECT_EQ(rig.input.countTouchSlots(), 0);
}


TEST(StrokeCapture, HeaderTakesPenLayerAngleAndSymmetryAtTheStart)
{
    // The values set before the touch are mostly distinct and non-default, so a header field
    // filled from the wrong source, or not at all, shows up. They must all be in place before the
    // touch-down, which is when the header is filled.
    InputRig rig;
    MyControls& c = rig.master.ctrs;
    c.setColorR(0.25, 0.5, 0.75);
    c.changeSize(0.5f);
    c.changeBlur(0.2f);
    c.changeAlpha(0.8f);
    c.setCurrentShiftAt(1, 0.5);
    c.setCurrentShiftAt(2, 0.25);
    c.setCurrentShiftAt(3, 2);
    c.shiftindex = 2;
    PaintViewProperties& p = rig.engine.props;
    p.glow = true;
    p.eraseMode = true;
    p.brushType = 5;
    p.kalialpha = 0.5f;
    p.brushTwist = 0.25;
    p.localSymMode = true;
    p.localSymN = 5;
    p.localSymPos = { 12, -7 };
    rig.engine.layer = 2;
    rig.engine.sym.group = 9;
    rig.engine.sym.colorVar = 1;
    rig.engine.sym.globalTrafo = AffineTransform::makeRotation(0.3);
    // The inverse is a separate field and has to be set along with the transform, or document
    // positions and the view would disagree.
    rig.engine.sym.iglobalTrafo = rig.engine.sym.globalTrafo.inverted();
    rig.master.portrait = true;
    rig.master.pen.settings.sizetype = 2;
    rig.master.slider.value = 0.7f;

    // Touch-down only: the stroke stays open, so the record is still in tmpstroke and has not
    // reached the document.
    rig.run({ down(1, { 300, 200 }) });
    const StrokeRecord& r = rig.input.tmpstroke();
    const Color colour = c.penFColor();
    EXPECT_FLOAT_EQ(r[StrokeField::Red], colour.r);
    EXPECT_FLOAT_EQ(r[StrokeField::Green], colour.g);
    EXPECT_FLOAT_EQ(r[StrokeField::Blue], colour.b);
    EXPECT_FLOAT_EQ(r[StrokeField::Size], c.size);
    EXPECT_FLOAT_EQ(r[StrokeField::Blur], c.blur);
    EXPECT_FLOAT_EQ(r[StrokeField::Opacity], c.alp);
    EXPECT_EQ(r[StrokeField::Glow], 1);
    EXPECT_FLOAT_EQ(r[StrokeField::Shift1], 0.5f);
    EXPECT_FLOAT_EQ(r[StrokeField::Shift2], 0.25f);
    EXPECT_FLOAT_EQ(r[StrokeField::Shift3], 2);
    EXPECT_EQ(r[StrokeField::Brush], 5);
    // The brush type is also copied to internalBrushType at the start of the stroke.
    EXPECT_EQ(p.internalBrushType, 5);
    EXPECT_EQ(r[StrokeField::Layer], 2);
    EXPECT_EQ(r[StrokeField::Eraser], 1);
    // The view's rotation is read back from the matrix, the middle terms add up to 1.7, and the
    // last is a quarter turn. The sum is made in double and narrowed to float once, because the
    // comparison is exact.
    const double angle = std::atan2(rig.engine.sym.globalTrafo.b, rig.engine.sym.globalTrafo.a) + 0.5 + 0.95 + 0.25
        + std::numbers::pi / 2;
    EXPECT_EQ(r[StrokeField::Angle], static_cast<float>(angle));
    EXPECT_EQ(r[StrokeField::ShiftIndex], 2);
    EXPECT_EQ(r[StrokeField::FormatVersion], 3);
    EXPECT_EQ(r[StrokeField::PenFlag], 0);
    EXPECT_EQ(r.penRecord, rig.master.pen.penData().values());
    // The slots checked below hold the group and colorVar (0 and 1), localSymMode and localSymN (6
    // and 7) and the two coordinates of localSymPos (9 and 10).
    ASSERT_EQ(r.symmetryRecord.size(), 14u);
    EXPECT_EQ(r.symmetryRecord[0], 9);
    EXPECT_EQ(r.symmetryRecord[1], 1);
    EXPECT_EQ(r.symmetryRecord[6], 1);
    EXPECT_EQ(r.symmetryRecord[7], 5);
    EXPECT_EQ(r.symmetryRecord[9], 12);
    EXPECT_EQ(r.symmetryRecord[10], -7);
    // Three start samples; the manual value is 0 whatever the slider shows.
    ASSERT_EQ(r.samples.size(), 3u);
    for (const auto& s : r.samples)
        EXPECT_EQ(s.manual, 0);
    EXPECT_TRUE(rig.engine.props.inStroke);
    // The stroke state is held both in the engine's properties and in the input object, and both
    // must agree while the finger is down.
    EXPECT_TRUE(rig.input.inStroke());
}

TEST(StrokeCapture, PenFlagForPencilAndForPressureTouchDevices)
{
    // A pencil sets the flag, and so does a finger on a device with touch3D. The header, the
    // renderer and the pen must all get the same answer, or a replay would draw with another kind
    // of pen than the live stroke.
    struct Case {
        TouchType type;
        bool touch3D;
        float flag;
    } cases[] = { { TouchType::Direct, false, 0 }, { TouchType::Pencil, false, 1 }, { TouchType::Direct, true, 1 } };
    for (const Case& k : cases) {
        InputRig rig;
        rig.engine.props.touch3D = k.touch3D;
        rig.run({ down(1, { 300, 200 }, k.type) });
        EXPECT_EQ(rig.input.tmpstroke()[StrokeField::PenFlag], k.flag);
        EXPECT_EQ(rig.engine.rendererIsPen, k.flag == 1);
        EXPECT_EQ(rig.master.pen.isPen(), k.flag == 1);
    }
}

TEST(StrokeCapture, SamplesAreStoredTimes100WithHalvesAwayFromZero)
{
    InputRig rig;
    // Document positions are an eighth of the view's (y up): exact binary halves.
    rig.engine.sym.rodozidiScale = 0.125;
    // y = 771 lies below the 768-point view, which gives a negative position: (768 - 771) * 0.125
    // = -0.375, times 100 is -37.5. The 0.125 for x and for force gives 12.5, which truncation or
    // rounding to even would turn into 12 instead of 13.
    rig.run({ down(1, { 1, 771 }, TouchType::Direct, 0.125, -0.125) });
    const StrokeRecord& r = rig.input.tmpstroke();
    ASSERT_EQ(r.samples.size(), 3u);
    EXPECT_EQ(r.samples[0].x, 13);   // 12.5
    EXPECT_EQ(r.samples[0].y, -38);  // -37.5
    EXPECT_EQ(r.samples[0].force, 13);
    EXPECT_EQ(r.samples[0].angle, -13);
    EXPECT_EQ(r.samples[0].manual, 0);
}

TEST(StrokeCapture, FirstMoveBelowThresholdDrawsNothingAboveItReplacesTheStartSamples)
{
    {
        // A first move of 0.15 is not accepted and leaves the bound at 0.2. The 0.25 in the next
        // block is accepted.
        InputRig rig;
        rig.run({ down(1, { 300, 200 }), move(1, { 300.15, 200 }) });
        EXPECT_EQ(rig.engine.segments.size(), 0u);
        ASSERT_EQ(rig.input.tmpstroke().samples.size(), 3u);
        EXPECT_EQ(samplePoint(rig.input.tmpstroke(), 0), (Point { 30000, 56800 }));
        // The snapshot is taken at the first move all the same.
        EXPECT_EQ(rig.engine.backups, 1);
        EXPECT_EQ(rig.input.poscount, 1);
        EXPECT_FLOAT_EQ(rig.input.distbound, 0.2f);
    }
    {
        InputRig rig;
        rig.master.slider.value = 0.4f;
        rig.run({ down(1, { 300, 200 }), move(1, { 300.25, 200 }) });
        EXPECT_EQ(rig.engine.segments.size(), 0u);
        const StrokeRecord& r = rig.input.tmpstroke();
        // Still three samples: the accepted first move overwrites the start samples and appends
        // none. They now also carry the slider's value, 0.4 * 100 = 40, instead of the 0 from
        // touch-down.
        ASSERT_EQ(r.samples.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(samplePoint(r, i), (Point { 30025, 56800 }));
            EXPECT_EQ(r.samples[i].manual, 40);
        }
        EXPECT_EQ(rig.input.prevpoint3, (Point { 300.25, 568 }));
        EXPECT_EQ(rig.engine.relayouts, 1);
        // No segment was drawn, yet the position counts, so the next accepted move can draw from
        // it.
        EXPECT_EQ(rig.input.poscount, 2);
    }
}

TEST(StrokeCapture, ThresholdGrowsByATenthPerQuietEventUpToThree)
{
    InputRig rig;
    std::vector<InputStep> steps { down(1, { 100, 100 }) };
    // Creep by 0.05 per event: nothing passes until the sum outgrows the bound.
    double x = 100;
    // After n events the sum is 0.05 * n and the bound 0.1 + 0.1 * n, so the bound stays ahead
    // until it stops at 3, around event 29. After all 40 the sum is only 2.
    for (int i = 0; i < 40; ++i) {
        x += 0.05;
        steps.push_back(move(1, { x, 100 }));
    }
    rig.run(steps);
    EXPECT_EQ(rig.engine.segments.size(), 0u);
    EXPECT_FLOAT_EQ(rig.input.distbound, 3.0f);
    EXPECT_NEAR(rig.input.distsum, 2.0f, 1e-4);
    // 1.05 more passes 3 (the sum is then 3.05): a segment from the start samples.
    rig.run({ move(1, { x + 1.05, 100 }) });
    // A second run continues the same touch. This is no longer the stroke's first move, so it
    // draws at once, and its curve begins at the touch-down point, y = 768 - 100 = 668.
    ASSERT_EQ(rig.engine.segments.size(), 1u);
    EXPECT_EQ(rig.engine.segments[0].p1, (Point { 100, 668 }));
    // An accepted move starts the measuring afresh: the sum returns to 0 and the bound to a tenth.
    EXPECT_EQ(rig.input.distsum, 0);
    EXPECT_FLOAT_EQ(rig.input.distbound, 0.1f);
}

TEST(StrokeCapture, CoalescedSamplesAreThinnedByTheStride)
{
    for (bool slow : { false, true }) {
        InputRig rig;
        // A slow engine gets a longer stride and so fewer segments for the same event.
        rig.engine.slow = slow;
        std::vector<Point> earlier;
        for (int i = 1; i <= 11; ++i)
            earlier.push_back({ 110.0 + i, 100 });
        // The first move, to 110, only replaces the start samples. The second brings the 11
        // earlier positions 111 to 121 and its own 122, which is index 11 and is passed over by
        // both strides.
        rig.run({ down(1, { 100, 100 }), move(1, { 110, 100 }), move(1, { 122, 100 }, earlier) });
        const StrokeRecord& r = rig.input.tmpstroke();
        // 12 samples: indices 0, 3, 6, 9 (stride 12/5 + 1) or 0, 5, 10 (stride 12/3 + 1).
        const std::vector<double> expected = slow ? std::vector<double> { 111, 116, 121 }
                                                  : std::vector<double> { 111, 114, 117, 120 };
        // The 3 are the overwritten start samples, so the thinned positions begin at index 3,
        // while the segments begin at 0.
        ASSERT_EQ(r.samples.size(), 3 + expected.size());
        ASSERT_EQ(rig.engine.segments.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(r.samples[3 + i].x, expected[i] * 100);
            EXPECT_EQ(rig.engine.segments[i].p4, (Point { expected[i], 668 }));
            EXPECT_FALSE(rig.engine.segments[i].first);
        }
        // Each segment runs through the last four accepted positions.
        EXPECT_EQ(rig.engine.segments[1].p1, (Point { 110, 668 }));
        // With the fast stride the four positions of segment 1 are 110, 110, 111 and 114. The
        // start position repeats until enough accepted ones have pushed it out.
        EXPECT_EQ(rig.engine.segments[1].p3, (Point { expected[0], 668 }));
    }
}

TEST(StrokeCapture, PenAlphaGrowsByAFifthPerSampleUpToOne)
{
    InputRig rig;
    std::vector<InputStep> steps { down(1, { 100, 100 }) };
    for (int i = 1; i <= 8; ++i)
        steps.push_back(move(1, { 100.0 + i, 100 }));
    // The script is run in pieces so the value can be read between moves. The finger stays down
    // throughout.
    rig.run({ steps[0], steps[1] });
    EXPECT_FLOAT_EQ(rig.engine.penalpha, 0.36f);
    rig.run({ steps[2] });
    EXPECT_FLOAT_EQ(rig.engine.penalpha, 0.36f * 1.2f);
    // Each move multiplies by 1.2: 0.36, 0.432, 0.518, 0.622, 0.746, 0.896. The seventh would
    // reach 1.075 and is held at 1, where the eighth stays.
    rig.run(std::vector<InputStep>(steps.begin() + 3, steps.end()));
    EXPECT_FLOAT_EQ(rig.engine.penalpha, 1.0f);
}

TEST(StrokeCapture, DotRule)
{
    // samples counts the whole record: a plain tap has its three start samples and one for the
    // dot, while a tap that only closes a side box or a hint keeps three. dotAt matters only where
    // a dot is expected.
    struct Case {
        const char* what;
        std::vector<InputStep> steps;
        bool hint { false };
        bool pullOver { false };
        int dots;
        size_t samples;
        Point dotAt {};
    };
    // A finger that has travelled gets no dot, while a pencil that lifts near its start gets one
    // even after a longer path. In that case the dot falls at x = 320, not at the 301 where the
    // pencil lifts.
    const Case cases[] = {
        { "finger tap", { down(1, { 300, 200 }), up(1) }, false, false, 1, 4, { 300, 568 } },
        { "finger stroke", { down(1, { 300, 200 }), move(1, { 310, 200 }), move(1, { 320, 200 }), up(1) }, false,
            false, 0, 4 },
        { "pencil wandering inside its start circle",
            { down(1, { 300, 200 }, TouchType::Pencil), move(1, { 302, 200 }), move(1, { 301, 201.5 }), up(1) },
            false, false, 1, 4, { 300, 568 } },
        { "pencil back near its start",
            { down(1, { 300, 200 }, TouchType::Pencil), move(1, { 310, 200 }), move(1, { 320, 200 }),
                move(1, { 301, 200 }), up(1, { 301, 200 }) },
            false, false, 1, 5, { 320, 568 } },
        { "tap that closes a side box", { down(1, { 300, 200 }), up(1) }, false, true, 0, 3 },
        { "tap while a hint shows", { down(1, { 300, 200 }), up(1) }, true, false, 0, 3 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        InputRig rig;
        // Both flags must be set before the script runs, since they decide at run time whether the
        // tap counts as drawing.
        rig.master.hint = k.hint;
        rig.master.pullOver = k.pullOver;
        rig.run(k.steps);
        int dots = 0;
        for (const auto& s : rig.engine.segments)
            if (s.singleton) {
                ++dots;
                // A dot is a segment whose ends coincide, so both are compared with the one
                // expected position.
                EXPECT_EQ(s.p1, k.dotAt);
                EXPECT_EQ(s.p4, k.dotAt);
            }
        EXPECT_EQ(dots, k.dots);
        // Recorded all the same, with the samples it has.
        ASSERT_EQ(rig.document.strokes.size(), 1u);
        EXPECT_EQ(rig.document.strokes[0].samples.size(), k.samples);
        EXPECT_EQ(rig.master.count("hideHint"), k.hint ? 1 : 0);
        if (k.dots) {
            // After a dot the renderer is out of pen mode, even if a pencil made the stroke.
            EXPECT_FALSE(rig.engine.rendererIsPen);
        }
    }
}

TEST(StrokeCapture, NoSizeNoSamplesNoSegments)
{
    InputRig rig;
    rig.master.pen.settings.sizetype = 5; // manual, far beyond the usual sensitivity
    rig.master.pen.settings.sizecontrol = 3;
    rig.master.slider.value = 0;
    // The pen takes the slider's value only through this call, so it has to follow the settings
    // above. The assertion after it makes sure the size really is down to nothing before the
    // touches begin.
    rig.master.pen.setManualFromSlider();
    ASSERT_LE(rig.master.pen.dynamicSize(), 0.001f);
    rig.run({ down(1, { 100, 100 }), move(1, { 110, 100 }), move(1, { 120, 100 }), move(1, { 130, 100 }), up(1) });
    EXPECT_EQ(rig.engine.count("segment"), 0);
    ASSERT_EQ(rig.document.strokes.size(), 1u);
    // Even the first move leaves the start samples alone here, so they still hold the touch-down
    // point. The stroke is handed to the document all the same.
    EXPECT_EQ(rig.document.strokes[0].samples.size(), 3u);
    EXPECT_EQ(samplePoint(rig.document.strokes[0], 0), (Point { 10000, 66800 }));
}

TEST(StrokeCapture, LatePencilEventsAreDroppedFingerEventsAreNot)
{
    for (TouchType type : { TouchType::Direct, TouchType::Pencil }) {
        InputRig rig;
        InputStep late = move(1, { 150, 100 });
        // The step's time is shifted by this offset. A dropped event must leave no trace at all:
        // neither didmove nor the backup that a first move normally takes.
        late.late = -0.05;
        rig.run({ down(1, { 100, 100 }, type), late });
        EXPECT_EQ(rig.input.didmove, type == TouchType::Direct);
        EXPECT_EQ(rig.engine.backups, type == TouchType::Direct ? 1 : 0);
    }
}

TEST(StrokeCapture, BlockedEngineHoldsTheTouchButPaintsAndRecordsNothing)
{
    InputRig rig;
    LogCapture log;
    rig.engine.props.fullBlock = true;
    rig.run({ down(1, { 100, 100 }), move(1, { 150, 100 }) });
    // One message, although both a touch-down and a move have arrived by now.
    EXPECT_EQ(log.count("I am totally blocked !!"), 1);
    // The touch is still entered in its slot and counted, so that the lift below can bring the
    // count back to 0.
    EXPECT_EQ(rig.input.countTouchSlots(), 1);
    EXPECT_EQ(rig.engine.touchCount, 1);
    EXPECT_EQ(rig.engine.brushes, 0);
    // The block is still on when the finger lifts, so no record may appear at the end either.
    rig.run({ move(1, { 160, 100 }), up(1) });
    EXPECT_EQ(rig.engine.backups, 0);
    EXPECT_TRUE(rig.engine.segments.empty());
    EXPECT_TRUE(rig.document.strokes.empty());
    EXPECT_EQ(rig.engine.touchCount, 0);
}

TEST(StrokeCapture, GeometrySwitchSendsTheFinishedStrokeToShapeRecognition)
{
    InputRig rig;
    // With this switch on, the end of the stroke makes exactly one call to the geometry side, and
    // that call is the check.
    rig.engine.props.geometryMode = true;
    rig.run({ down(1, { 100, 100 }), move(1, { 150, 100 }), up(1) });
    EXPECT_EQ(rig.geometry.calls, (std::vector<std::string> { "geometryCheck" }));
}

} // namespace
} // namespace rodozidi::test
