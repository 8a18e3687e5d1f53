// The drawing found at start: until the recovery offer takes over, it is kept
// aside under a numbered name that no later start writes over, and when it
// cannot be kept it stays untouched and nothing is journalled into it.
#include "app/AppLauncher.h"
#include "paint/document/AtomicFile.h"
#include "paint/document/DocumentJournal.h"
#include "paint/document/DocumentWriter.h"
#include "paint/document/FileFaults.h"
#include "platform/LocalizedStrings.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "ScratchHome.h"
#include "support/DocumentFakes.h"
#include "support/LogCapture.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace rodozidi::test {
namespace {

namespace fs = std::filesystem;
using AtomicFile::FileStep;

// A file that cannot be read compares as "(missing)", which equals none of the drawings' texts, so
// a comparison fails with a readable message.
std::string read(const std::string& path) { return AtomicFile::read(path).value_or("(missing)"); }

// Runs AppLauncher on virtual time in a scratch home. A test leaves a drawing there, starts the
// launcher, whose constructor does the keeping aside, and then compares the files with the texts
// it left.
class EarlierDrawing : public VirtualTimeTest {
public:
    // Public because the arrange functions of the failure cases call it through a reference to
    // this class, which protected access would not allow from a derived test.
    std::string file(const std::string& name) const { return folder + "/" + name; }

protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        enterScratchHome(home.path(), 1);
        // Asked for after entering the scratch home, so that the folder is the scratch one.
        folder = Paths::documentsFolder();
        GroupSettings g;
        g.group = 4;
        earlierGroup = DocumentWriter::groupText(g);
        earlierStrokes = DocumentWriter::strokeText({ documentSampleStroke(5, 0.1f), documentSampleStroke(4, 0.2f) });
    }
    void TearDown() override
    {
        leaveScratchHome();
        VirtualTimeTest::TearDown();
    }

    // Writes the pair under the journal's own names, as an earlier run would leave it. Call it
    // before making the AppLauncher, which looks for the drawing as it starts.
    void leaveDrawing(const std::string& strokes, const std::string& group) const
    {
        ASSERT_TRUE(AtomicFile::write(file(DocumentJournal::kStrokeFile), strokes));
        ASSERT_TRUE(AtomicFile::write(file(DocumentJournal::kGroupFile), group));
    }
    void stroke(AppLauncher& app, Point from, Point to)
    {
        app.window().resize(1024, 768);
        TouchScript script(app.window());
        script.mouseDown(from);
        for (int i = 1; i <= 6; ++i) {
            advance(0.016);
            // Dividing by 6.0 keeps the fraction; whole numbers would give 0 until the last step.
            // From (150, 150) to (260, 200) the third move is at (205, 175).
            script.mouseMove(from + (to - from) * (i / 6.0));
        }
        advance(0.016);
        script.mouseUp(to);
        // Virtual time moves on only here, so what the program does shortly after a stroke gets
        // its turn before the caller reads the files.
        advance(0.1);
    }
    // The numbered copy that holds exactly these texts, or 0.
    int keptAs(const std::string& strokes, const std::string& group) const
    {
        // Both halves must match under the same number, so a stroke copy without its group does
        // not count as kept. Numbers 1 to 19 are searched and the lowest match wins.
        for (int n = 1; n < 20; ++n)
            if (read(file("previousData-" + std::to_string(n) + ".txt")) == strokes
                && read(file("previousGroupData-" + std::to_string(n) + ".txt")) == group)
                return n;
        return 0;
    }

    LogCapture log;
    DocumentTempFolder home;
    std::string folder;
    std::string earlierGroup;
    std::string earlierStrokes;
};

// The first start keeps the found drawing as number 1, and a new stroke is then journalled. The
// second start finds that newer drawing and must take number 2, leaving number 1 as it was.
TEST_F(EarlierDrawing, KeptDrawingsAreNeverWrittenOver)
{
    leaveDrawing(earlierStrokes, earlierGroup);
    std::string second;
    {
        AppLauncher app;
        EXPECT_EQ(keptAs(earlierStrokes, earlierGroup), 1);
        stroke(app, { 150, 150 }, { 260, 200 });
        second = read(file(DocumentJournal::kStrokeFile));
        // Makes sure the stroke reached the journal; otherwise the second start would have no real
        // drawing to keep.
        ASSERT_GT(second.size(), 200u);
    }
    // Read after the first launcher has ended, so it is the group text that the second one finds.
    const std::string secondGroup = read(file(DocumentJournal::kGroupFile));
    {
        AppLauncher app;
        EXPECT_EQ(keptAs(earlierStrokes, earlierGroup), 1) << "the first drawing is still there";
        EXPECT_EQ(keptAs(second, secondGroup), 2);
    }
}

TEST_F(EarlierDrawing, TheFoundTextsAreLetGoOnceKept)
{
    leaveDrawing(earlierStrokes, earlierGroup);
    AppLauncher app;
    EXPECT_FALSE(app.journal().recoverData().has_value());
    EXPECT_FALSE(app.journal().recoverDataGroup().has_value());
}

// Whatever is in the way, the found drawing is either kept aside whole or
// left untouched; in the second case nothing is journalled into it and the
// person is told, and no line claims it was kept.
TEST_F(EarlierDrawing, AFailedCopyAsideLeavesTheFoundDrawingUntouched)
{
    struct Case {
        const char* name;
        // Puts the obstacle in place, after the drawing is written and before the launch.
        std::function<void(EarlierDrawing&, FileFaults&)> arrange;
        bool kept;
    };
    // Something in the way of one name still leaves a number free, so the drawing is kept. In the
    // last three cases the copying itself fails, at creating, writing or syncing; the last hits
    // the group half alone, and a stroke copy must not stay behind without it.
    const Case cases[] = {
        { "a directory named previousData.txt",
          [](EarlierDrawing& t, FileFaults&) { fs::create_directory(t.file("previousData.txt")); }, true },
        { "a read-only previousData.txt with an older drawing",
          [](EarlierDrawing& t, FileFaults&) {
              ASSERT_TRUE(AtomicFile::write(t.file("previousData.txt"), "older\n"));
              ::chmod(t.file("previousData.txt").c_str(), 0444);
          },
          true },
        { "a directory named previousData-1.txt",
          [](EarlierDrawing& t, FileFaults&) { fs::create_directory(t.file("previousData-1.txt")); }, true },
        { "a folder that takes no new file",
          [](EarlierDrawing&, FileFaults& f) { f.fail(FileStep::Create, "previous", EACCES); }, false },
        { "a disk that fills up during the copy",
          [](EarlierDrawing&, FileFaults& f) { f.fail(FileStep::Write, "previousData", ENOSPC, -1, 30); }, false },
        { "a group copy that fails",
          [](EarlierDrawing&, FileFaults& f) { f.fail(FileStep::Sync, "previousGroupData", EIO); }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies from the case before would be found by keptAs, and old log lines would spoil the
        // exact counts below.
        fs::remove_all(folder);
        fs::create_directories(folder);
        log.clear();
        FileFaults faults;
        // The drawing is written before the faults are set, so they strike the launcher's work and
        // not this preparation.
        leaveDrawing(earlierStrokes, earlierGroup);
        c.arrange(*this, faults);
        {
            AppLauncher app;
            // The stroke gives the program something to journal; where nothing was kept, it must
            // not reach the found files.
            stroke(app, { 150, 150 }, { 260, 200 });
        }
        faults.clear();
        const int kept = keptAs(earlierStrokes, earlierGroup);
        if (c.kept) {
            // Any number will do: with a directory at previousData-1.txt the copy has to take a
            // later one.
            EXPECT_GT(kept, 0);
        } else {
            EXPECT_EQ(kept, 0);
            EXPECT_EQ(read(file(DocumentJournal::kStrokeFile)), earlierStrokes) << "untouched, nothing appended";
            EXPECT_EQ(read(file(DocumentJournal::kGroupFile)), earlierGroup);
            EXPECT_EQ(log.count(localized("EarlierDrawingNotKept")), 1);
            EXPECT_EQ(log.count("is kept as"), 0);
            EXPECT_FALSE(fs::exists(file("previousData-1.txt"))) << "no half copy is left";
        }
        // This holds for the read-only case, whose older drawing must survive. Elsewhere the name
        // is a directory or absent, and a file newly written there would fail the comparison.
        if (fs::is_regular_file(file("previousData.txt"))) {
            EXPECT_EQ(read(file("previousData.txt")), "older\n");
        }
    }
}

} // namespace
} // namespace rodozidi::test
