// The drawing found at start: offered back in a dialog, its files untouched
// until the answer, input blocked and redraws refused meanwhile; Yes loads
// and replays it and rewrites the files, No starts a new drawing; the first
// answer wins. Both engines.
#include "app/AppLauncher.h"
#include "paint/document/AtomicFile.h"
#include "paint/document/DocumentJournal.h"
#include "paint/document/DocumentWriter.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/FullRedraw.h"
#include "paint/replay/PaintDocumentStore.h"
#include "paint/replay/RecoveryOffer.h"
#include "platform/Button.h"
#include "platform/Paths.h"
#include "platform/Window.h"
#include "ScratchHome.h"
#include "support/DocumentFakes.h"
#include "support/LogCapture.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <functional>
#include <string>

namespace rodozidi::test {
namespace {

// A file that can't be read yields a text no journal holds, so a comparison fails with a readable
// message instead of touching an empty optional.
std::string read(const std::string& path) { return AtomicFile::read(path).value_or("(missing)"); }

// Puts a drawing on disk before each test; the test then creates its own AppLauncher, which finds
// it at start. The parameter picks the engine: 1 for Metal, 2 for OpenGLES.
class RecoveryOfferTest : public VirtualTimeTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // Has to come before documentsFolder() is asked, so that the folder, and every file
        // written below, lies in the scratch home.
        enterScratchHome(home.path(), GetParam());
        folder = Paths::documentsFolder();
        GroupSettings g;
        // Serves as a marker: YesBringsTheDrawingBack expects symmetry group 4 and so shows that
        // the group file was loaded too.
        g.group = 4;
        foundGroup = DocumentWriter::groupText(g);
        foundStrokes = DocumentWriter::strokeText({ documentSampleStroke(5, 0.1f), documentSampleStroke(6, 0.2f) });
        ASSERT_TRUE(AtomicFile::write(file(DocumentJournal::kStrokeFile), foundStrokes));
        ASSERT_TRUE(AtomicFile::write(file(DocumentJournal::kGroupFile), foundGroup));
        QImage thumb(64, 48, QImage::Format_ARGB32_Premultiplied);
        thumb.fill(Qt::green);
        ASSERT_TRUE(thumb.save(QString::fromStdString(file(DocumentJournal::kThumbnailFile)), "PNG"));
    }
    // The launcher is a local of the test body and already destroyed here, so the home is left
    // with no app running in it.
    void TearDown() override
    {
        leaveScratchHome();
        VirtualTimeTest::TearDown();
    }
    std::string file(const std::string& name) const { return folder + "/" + name; }
    // Compares stroke and group file byte for byte with what SetUp wrote; the thumbnail is not
    // looked at.
    bool filesAsFound() const
    {
        return read(file(DocumentJournal::kStrokeFile)) == foundStrokes
            && read(file(DocumentJournal::kGroupFile)) == foundGroup;
    }
    void stroke(AppLauncher& app, Point from, Point to)
    {
        // Fixes the window size first, so the same points mean the same place in each test.
        app.window().resize(1024, 768);
        TouchScript script(app.window());
        script.mouseDown(from);
        for (int i = 1; i <= 6; ++i) {
            advance(0.016);
            // The division must be in floating point: i / 6 would stay 0 until the last step. From
            // (150, 650) to (260, 700), step 3 lands on (205, 675) and step 6 on the end point.
            script.mouseMove(from + (to - from) * (i / 6.0));
        }
        advance(0.016);
        script.mouseUp(to);
        advance(0.1);
    }
    // The fade, the replay and its finish.
    void settle(AppLauncher& app)
    {
        // The order matters: after Yes the load begins only when the fade is over, so waiting for
        // the store first could find it idle with nothing loaded yet.
        advance(0.6);
        app.store().waitUntilIdle();
        advance(0.2);
    }

    LogCapture log;
    // Lives as long as the fixture, so a second launch within one test meets the files the first
    // one left.
    DocumentTempFolder home;
    std::string folder;
    std::string foundGroup;
    std::string foundStrokes;
};

TEST_P(RecoveryOfferTest, TheOfferHoldsEverythingUntilAnswered)
{
    AppLauncher app;
    RecoveryOffer& offer = app.store().recoveryOffer();
    ASSERT_TRUE(offer.isOpen());
    EXPECT_EQ(offer.fileDialog()->superview(), app.window().rootView().get());
    EXPECT_DOUBLE_EQ(offer.fileDialog()->borderWidth(), app.paintView().isMetal() ? 0.5 : 3.0);
    EXPECT_TRUE(app.paintView().properties().fullBlock);
    // A stroke and both kinds of redraw are tried while the offer is open; the stroke list, the
    // redraw count and the files must show no trace of them.
    stroke(app, { 150, 650 }, { 260, 700 });
    app.store().redraw();
    app.store().redrawSilent();
    EXPECT_EQ(app.store().fullRedraw().accepted(), 0) << "no redraw while the offer is up";
    EXPECT_TRUE(app.store().lists().strokes.empty());
    EXPECT_TRUE(filesAsFound());
    EXPECT_TRUE(offer.fileDialog()->superview()) << "nothing withdraws the dialog but an answer";
}

TEST_P(RecoveryOfferTest, AFoundDrawingOutlivesAnUnansweredStart)
{
    {
        // The inner scope ends this app before the files are read, so anything written while
        // shutting down would be noticed as well.
        AppLauncher app;
        advance(1);
    }
    EXPECT_TRUE(filesAsFound());
    AppLauncher again;
    EXPECT_TRUE(again.store().recoveryOffer().isOpen());
    EXPECT_EQ(*again.journal().recoverData(), foundStrokes);
}

TEST_P(RecoveryOfferTest, NoStartsANewDrawing)
{
    AppLauncher app;
    RecoveryOffer& offer = app.store().recoveryOffer();
    // Kept separately, because offer.fileDialog() is empty after the fade and the test still asks
    // whether the view left its parent.
    auto dialog = offer.fileDialog();
    offer.but2()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_FALSE(app.paintView().properties().fullBlock) << "input is back at once";
    // Checked before the clock moves: the answer itself replaces the old strokes with the bare
    // header and does not wait for the fade.
    EXPECT_EQ(read(file(DocumentJournal::kStrokeFile)), "WendeloData:\n");
    EXPECT_NE(read(file(DocumentJournal::kGroupFile)), foundGroup);
    advance(0.6);
    EXPECT_EQ(dialog->superview(), nullptr);
    EXPECT_FALSE(offer.fileDialog());
    stroke(app, { 150, 150 }, { 260, 200 });
    EXPECT_EQ(app.store().lists().strokes.size(), 1u);
    // The bare header is 13 bytes, so more than 100 means the new stroke has reached the file.
    EXPECT_GT(read(file(DocumentJournal::kStrokeFile)).size(), 100u);
}

TEST_P(RecoveryOfferTest, YesBringsTheDrawingBack)
{
    AppLauncher app;
    RecoveryOffer& offer = app.store().recoveryOffer();
    offer.but1()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    // Halfway through the 0.6 s that settle() allows for the fade, so nothing may be loaded yet.
    advance(0.3);
    EXPECT_TRUE(app.store().lists().strokes.empty()) << "the load follows the fade";
    settle(app);
    EXPECT_FALSE(offer.fileDialog());
    EXPECT_EQ(app.store().lists().strokes.size(), 2u);
    EXPECT_EQ(app.paintView().symmetry().group, 4);
    EXPECT_EQ(app.store().fullRedraw().accepted(), 1);
    EXPECT_FALSE(app.paintView().properties().fullBlock) << "input returns with the replay's end";
    const std::string journal = read(file(DocumentJournal::kStrokeFile));
    // The file is compared with the strokes now in memory, written out afresh, so journal and
    // lists must agree after the replay.
    EXPECT_EQ(journal, DocumentWriter::strokeText(app.store().lists().strokes));
    EXPECT_EQ(journal.find("Undo!"), std::string::npos);
}

// The first answer wins; the other button, or the same one again, during
// the fade does nothing.
TEST_P(RecoveryOfferTest, TheFirstAnswerWins)
{
    struct Case {
        const char* name;
        bool yesFirst;
        bool loaded;
    };
    for (const Case& c : { Case { "yes, then no", true, true }, Case { "no, then yes", false, false } }) {
        SCOPED_TRACE(c.name);
        // The previous round's answer rewrote these files, and after a No there would be no
        // drawing left to offer; each round therefore restores them before its own launcher
        // starts.
        ASSERT_TRUE(AtomicFile::write(file(DocumentJournal::kStrokeFile), foundStrokes));
        ASSERT_TRUE(AtomicFile::write(file(DocumentJournal::kGroupFile), foundGroup));
        AppLauncher app;
        RecoveryOffer& offer = app.store().recoveryOffer();
        auto first = c.yesFirst ? offer.but1() : offer.but2();
        auto second = c.yesFirst ? offer.but2() : offer.but1();
        first->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        // Still inside the fade, so the late taps arrive while the dialog is on its way out.
        advance(0.2);
        second->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        first->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        settle(app);
        // Yes first gives two strokes and one redraw, No first gives none of either; a late answer
        // that got through would change one of these numbers or the file.
        EXPECT_EQ(app.store().lists().strokes.size(), c.loaded ? 2u : 0u);
        EXPECT_EQ(app.store().fullRedraw().accepted(), c.loaded ? 1 : 0);
        const std::string journal = read(file(DocumentJournal::kStrokeFile));
        EXPECT_EQ(journal, c.loaded ? DocumentWriter::strokeText(app.store().lists().strokes) : "WendeloData:\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, RecoveryOfferTest, ::testing::Values(1, 2),
    [](const ::testing::TestParamInfo<int>& info) { return info.param == 1 ? "Metal" : "OpenGLES"; });

} // namespace
} // namespace rodozidi::test
