// The annotation pens, the line routines and the overlay redraw on an engine
// whose back end records the brush batches: sample counts and caps, copies
// through the group, the dimmed pens, the key of the drawn overlays and the
// layer left selected afterwards.
#include "paint/render/AnnotationPens.h"
#include "paint/render/MyPaintView.h"
#include "platform/core/Log.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "support/RenderFakes.h"
#include "symmetry/PlaneGroupLists.h"

#include <gtest/gtest.h>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

// Checks the annotation pens by counting recorded batches and reading their colour and layer, so
// no pixels are compared. Rig builds a MyPaintView on a recording back end, runs its set-up, puts
// AnnotationPens on top and selects group 9. A test then changes the engine's properties or
// symmetry, calls reset to forget earlier records, draws, and looks at the back end's draws and
// fills. The overlay tests also follow drawnKey: drawAnnotations skips its work while the key
// still matches what is shown, so each change of state has to come before the call that should
// notice it.
class Rig {
public:
    Rig()
    {
        // The sink outlives the Rig, which is why the destructor has to put it back to null.
        setLogSink([](const std::string&) {});
        // Each Rig starts from fresh in-memory defaults, so no setting carries over from an
        // earlier test. They are installed before the view is built and set up.
        UserDefaults::installStandard(std::make_shared<MemoryUserDefaults>());
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        PaintViewOptions options;
        options.resolution = 0.5;
        // Ownership leaves with the returned pointer. The Rig keeps a raw pointer just to read the
        // records, so it must not be used once the view is gone.
        options.backendFactory = [this](double) {
            auto b = std::make_unique<RenderRecordingBackend>(256);
            backend = b.get();
            return b;
        };
        view = std::make_unique<MyPaintView>(options);
        view->explicitInit();
        view->layoutSubviews();
        pens = std::make_unique<AnnotationPens>(*view);
        group(9);
    }
    ~Rig() { setLogSink(nullptr); }

    void group(int g)
    {
        // Dropping to no group first makes setGroup start from the same state whatever was
        // selected before.
        view->symmetry().group = kGroupNone;
        view->symmetry().setGroup(g);
    }
    size_t copies() { return view->symmetry().transformations.size(); }
    // One fill of layer 3 stands for one wipe of the overlays, so the tests read 0 as "left alone"
    // and 1 as "wiped once".
    int layer3Fills() const
    {
        int n = 0;
        for (const auto& f : backend->fills)
            n += f.layer == 3;
        return n;
    }
    // Empties just the two lists. Counters such as flushes run on, so a test has to note their
    // value beforehand.
    void reset()
    {
        backend->draws.clear();
        backend->fills.clear();
    }

    // Members are destroyed in reverse order, so pens goes before the view it was built on. Keep
    // the view declared first.
    std::unique_ptr<MyPaintView> view;
    RenderRecordingBackend* backend { nullptr };
    std::unique_ptr<AnnotationPens> pens;
};

} // namespace

TEST(AnnotationPens, SampleCountsKeepTheirFloorsAndCaps)
{
    // With this size the solid step is 3 x 1.3 = 3.9, so 3.8 and 3.95 sit on either side of it and
    // give 12 and 24. The dotted step is 7.8: 77.9 / 7.8 is about 9.99 and 10 is expected, so a
    // started step counts. For 1e12 the raw count is above 1e11, more than an int holds, so the
    // cap must come before the conversion.
    const float mysize = 1.3f;
    struct Row {
        double length;
        bool dotted, dimmed;
        int samples;
    } rows[] = {
        { 0, false, false, 12 },     // a point still gets twelve
        { 0, true, false, 2 },       // and a dotted one two
        { 3.8, false, false, 12 },   // shorter than 3 x mysize
        { 3.95, false, false, 24 },
        { 77.9, true, false, 10 },   // one per 7.8 units
        { 1e4, false, false, 300 },  // capped
        { 1e4, false, true, 600 },   // doubled after the cap
        { 1e12, true, false, 300 },
        { 0, true, true, 4 },
    };
    for (const Row& r : rows)
        EXPECT_EQ(annotationSampleCount(r.length, mysize, r.dotted, r.dimmed), r.samples)
            << r.length << (r.dotted ? " dotted" : " solid") << (r.dimmed ? " dimmed" : "");
    // A brush without a size or a broken length does not run away.
    EXPECT_EQ(annotationSampleCount(100, 0, false, false), 12);
    // Every ordered comparison with NaN is false and converting it to int is undefined, so it has
    // to end at the floor of 12 without reaching the cast.
    EXPECT_EQ(annotationSampleCount(std::nan(""), 1.3f, false, false), 12);
}

TEST(AnnotationPens, EverySampleGoesThroughEveryTransformationAndWrapCopy)
{
    Rig rig;
    rig.pens->smallColorBrush(1, 0.5, 0.5, 1);
    EXPECT_EQ(rig.view->renderer().mysize, 1.3f) << "the overlay brush is the particle brush";
    const size_t translates = rig.view->symmetry().shiftpoints2.size();
    ASSERT_EQ(rig.copies(), 4u);
    ASSERT_EQ(translates, 9u);

    rig.reset();
    rig.view->renderer().leavesOutQuadsBesideLayer = false; // every translate, also those beside the layer
    rig.pens->renderLineFromPointAnnot({ 50, 50 }, { 50, 50 });
    // A line of length 0 has 12 samples and each makes one batch per transformation: 12 x 4 = 48.
    // The wrap copies do not add batches but vertices, 6 x 9 = 54 in each.
    ASSERT_EQ(rig.backend->draws.size(), 12 * rig.copies());
    for (const auto& d : rig.backend->draws)
        EXPECT_EQ(d.vertices, static_cast<int>(6 * translates));

    // A dotted line is laid down twice, four times while dimmed.
    rig.reset();
    rig.pens->renderLineFromPointDotted({ 50, 50 }, { 50, 50 });
    // 2 samples x 2 passes x 4 copies = 16 batches.
    EXPECT_EQ(rig.backend->draws.size(), 2 * 2 * rig.copies());
    // The pen is not chosen again after this, so the line routine itself has to read the flag.
    // Samples and passes both double, giving 4 x 4 x 4 = 64 batches, four times as many as before.
    rig.view->properties().dimmed = true;
    rig.reset();
    rig.pens->renderLineFromPointDotted({ 50, 50 }, { 50, 50 });
    EXPECT_EQ(rig.backend->draws.size(), 4 * 4 * rig.copies());
}

TEST(AnnotationPens, DimmedPensDrawFaintGreyWhateverTheColour)
{
    Rig rig;
    // Returns the first batch by value, so it survives the reset of the next call. If nothing was
    // drawn, at(0) throws instead of reading past the end.
    auto colourOfNextStamp = [&](auto pen) {
        rig.reset();
        pen();
        rig.pens->renderLineFromPointAnnot({ 10, 10 }, { 10, 10 });
        return rig.backend->draws.at(0);
    };
    const auto bright = colourOfNextStamp([&] { rig.pens->bigColorBrush(2, 0.9, 0.5, 1); });
    EXPECT_FLOAT_EQ(bright.colour[0], 2.0f) << "amber's red reaches the back end unclamped";
    EXPECT_FLOAT_EQ(bright.colour[3], 1.0f);
    rig.view->properties().dimmed = true;
    const auto faint = colourOfNextStamp([&] { rig.pens->bigColorBrush(2, 0.9, 0.5, 1); });
    EXPECT_FLOAT_EQ(faint.colour[0], 0.1f);
    EXPECT_FLOAT_EQ(faint.colour[1], 0.1f);
    EXPECT_FLOAT_EQ(faint.colour[2], 0.1f);
    EXPECT_FLOAT_EQ(faint.colour[3], 0.2f);
}

TEST(AnnotationPens, LinesNeverGlowNorEraseAfterSuchAStroke)
{
    Rig rig;
    // Puts the back end in the state a glowing eraser stroke would leave; choosing a pen and
    // drawing must between them clear both flags.
    rig.backend->setGlow(true);
    rig.backend->setEraser(true);
    rig.pens->medColorBrush(1, 0.5, 0.5, 0.5);
    rig.reset();
    rig.pens->renderLineFromPointAnnot({ 0, 0 }, { 20, 0 });
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(rig.backend->draws.empty());
    for (const auto& d : rig.backend->draws) {
        ASSERT_FALSE(d.glow);
        ASSERT_FALSE(d.eraser);
    }
}

TEST(AnnotationPens, RedrawOnlyWhenWhatIsShownChanged)
{
    Rig rig;
    PaintViewProperties& p = rig.view->properties();
    p.showSymmetries = true;
    // A layer other than 0 and 3, so that going back to it can be told apart from a default or
    // from staying on the overlay layer.
    rig.view->renderer().activelayer = 2;
    rig.reset();
    rig.pens->drawAnnotations();
    EXPECT_EQ(rig.layer3Fills(), 1);
    EXPECT_FALSE(rig.backend->draws.empty());
    for (const auto& d : rig.backend->draws)
        ASSERT_EQ(d.layer, 3);
    EXPECT_EQ(rig.backend->layer(), 2) << "the target goes back to the layer of the last replayed stroke";
    EXPECT_EQ(rig.view->layerNumber(), 2);
    EXPECT_EQ(p.internalBrushType, 0);
    ASSERT_TRUE(rig.pens->drawnKey().has_value());

    // Unchanged: layer 3 is neither wiped nor drawn again.
    rig.reset();
    rig.pens->drawAnnotations();
    EXPECT_EQ(rig.layer3Fills(), 0);
    EXPECT_TRUE(rig.backend->draws.empty());

    // The engine invalidates (a full clear); the next call draws again.
    rig.view->clearBackFull();
    rig.reset();
    rig.pens->drawAnnotations();
    EXPECT_EQ(rig.layer3Fills(), 1);
    EXPECT_FALSE(rig.backend->draws.empty());

    // A flag of the key changes.
    p.dimSymmetries = true;
    // Nothing invalidates the overlays here; drawAnnotations has to find the changed flag by
    // comparing keys.
    rig.reset();
    rig.pens->drawAnnotations();
    EXPECT_FALSE(rig.backend->draws.empty());

    // Forced.
    rig.reset();
    // Group and flags are as they were at the last draw, so a plain drawAnnotations would skip;
    // the forced call must not.
    rig.pens->forceDrawAnnotations();
    EXPECT_FALSE(rig.backend->draws.empty());
}

TEST(AnnotationPens, BothHiddenClearsTheOverlaysAndKeepsNoKey)
{
    Rig rig;
    PaintViewProperties& p = rig.view->properties();
    p.showFunddamental = true;
    // Draws once so that there is a key and an overlay to remove.
    rig.pens->drawAnnotations();
    p.showFunddamental = false;
    // With no key kept there is nothing to compare against, so the second call wipes layer 3 again
    // instead of skipping.
    for (int call = 0; call < 2; ++call) {
        rig.reset();
        rig.pens->drawAnnotations();
        EXPECT_EQ(rig.layer3Fills(), 1) << "call " << call;
        EXPECT_TRUE(rig.backend->draws.empty());
        EXPECT_FALSE(rig.pens->drawnKey().has_value());
        EXPECT_EQ(rig.view->lastAnnotatedSym, -1);
    }
}

TEST(AnnotationPens, LinesRefusedAtAPatternScaleDoNotRecordTheKey)
{
    Rig rig;
    PaintViewProperties& p = rig.view->properties();
    p.showSymmetries = true;
    // At this scale the line routines refuse and count each refusal. A key recorded now would
    // match at scale 1, and the overlays would then stay missing.
    rig.view->symmetry().rodozidiScale = 2;
    rig.reset();
    rig.pens->drawAnnotations();
    EXPECT_TRUE(rig.backend->draws.empty());
    EXPECT_GT(rig.pens->linesSuppressed(), 0);
    EXPECT_FALSE(rig.pens->drawnKey().has_value()) << "nothing was drawn, so no key may say so";

    // Back at scale 1 with the same group and flags the overlays come back.
    rig.view->symmetry().rodozidiScale = 1;
    rig.reset();
    rig.pens->drawAnnotations();
    EXPECT_FALSE(rig.backend->draws.empty());
    EXPECT_TRUE(rig.pens->drawnKey().has_value());
}

TEST(AnnotationPens, RosetteOrdersOfAHundredAndMoreDoNotCollide)
{
    Rig rig;
    SymmetryEngine& sym = rig.view->symmetry();
    PaintViewProperties& p = rig.view->properties();
    p.showSymmetries = true;
    // The group is assigned directly, not through setGroup, so the transformations are still those
    // of group 9. That is enough here, as the test is about the key.
    sym.group = kGroupRosette;
    sym.rosetteN = 100;
    sym.rosetteMir = false;
    rig.pens->drawAnnotations();
    ASSERT_TRUE(rig.pens->drawnKey().has_value());
    // A packed group + 100 n + 10000 (no mirrors) makes both of these 20020.
    auto packed = [](int g, int n, bool mir) { return g + 100 * n + 10000 * (mir ? 0 : 1); };
    ASSERT_EQ(packed(20, 100, false), packed(20, 200, true));
    sym.rosetteN = 200;
    sym.rosetteMir = true;
    rig.reset();
    rig.pens->drawAnnotations();
    EXPECT_EQ(rig.layer3Fills(), 1) << "a different rosette must be drawn";
    EXPECT_EQ(rig.pens->drawnKey()->rosetteN, 200);
}

TEST(AnnotationPens, RedrawAnnotationsAlwaysRedrawsAndPresents)
{
    Rig rig;
    rig.view->properties().showSymmetries = true;
    rig.pens->drawAnnotations();
    // The tools page refills the background; the overlays must come back on it.
    rig.view->resetBackground();
    rig.reset();
    // reset leaves this counter alone, so presenting shows as a rise over the value noted here.
    const int flushes = rig.backend->flushes;
    rig.pens->redrawAnnotations();
    EXPECT_EQ(rig.layer3Fills(), 1);
    EXPECT_FALSE(rig.backend->draws.empty());
    EXPECT_GT(rig.backend->flushes, flushes);
}

TEST(AnnotationPens, RosetteLinesEndAtTheDiscUnlessRosettesAreSquare)
{
    Rig rig;
    SymmetryEngine& sym = rig.view->symmetry();
    // Mode, order and mirrors are set before the group is selected, so the transformations are
    // built from them: order 1 with mirrors gives the two copies asserted below.
    sym.rosetteMode = true;
    sym.rosetteN = 1;
    sym.rosetteMir = true;
    rig.group(kGroupRosette);
    ASSERT_EQ(rig.copies(), 2u);
    rig.pens->bigColorBrush(0.8, 0.8, 0.8, 0.4);
    rig.reset();
    rig.pens->renderLineFromPointAnnot({ 256, 0 }, { -256, 0 });
    // 300 samples through two copies; those beyond sqrt(50000) from the centre are dropped.
    const size_t inside = rig.backend->draws.size();
    EXPECT_LT(inside, 2u * 300);
    // The radius is about 223.6, so 447.2 of the 512 units lie inside and about 524 of the 600
    // batches remain. The tolerance of 4 allows for where the samples fall at the rim.
    EXPECT_NEAR(static_cast<double>(inside), 2 * 300 * (2 * std::sqrt(50000.0) / 512), 4);
    sym.squareRosettes = true;
    rig.reset();
    rig.pens->renderLineFromPointAnnot({ 256, 0 }, { -256, 0 });
    EXPECT_EQ(rig.backend->draws.size(), 2u * 300);
    // The 200-long ray is drawn whole.
    sym.squareRosettes = false;
    rig.reset();
    // Both ends lie within 223.6 of the centre, so no sample may be dropped and the full count is
    // expected.
    rig.pens->renderLineFromPointAnnot({ 200, 0 }, { 0, 0 });
    EXPECT_EQ(rig.backend->draws.size(), 2u * static_cast<size_t>(annotationSampleCount(200, 1.3f, false, false)));
}
