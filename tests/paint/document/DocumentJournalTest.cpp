/*
 * Checks the journal that keeps a drawing on disk while it is being made: strokes and undos are
 * appended to one text file, group settings are rewritten whole in another, and a thumbnail image
 * goes beside them. The fixture joins a temporary folder, a fake host holding strokes and
 * settings, and the journal under test. Tests change the host first and then call the journal,
 * which takes its text from the host, and compare the files with what DocumentWriter gives.
 * Appends need initStorageFile() to have run; an offered recovery is answered before the loaded
 * drawing is written.
 */
#include "paint/document/AtomicFile.h"
#include "paint/document/DocumentJournal.h"
#include "paint/document/DocumentReader.h"
#include "paint/document/DocumentWriter.h"
#include "platform/core/Log.h"
#include "support/DocumentFakes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

// The member order matters: journal is built from host and folder, so both must be declared before
// it and outlive it. The log sink is global and points into this object, so the destructor resets
// it while log still exists.
struct JournalFixture : ::testing::Test {
    DocumentTempFolder folder;
    DocumentFakeJournalHost host;
    DocumentJournal journal { host, folder.path() };
    std::vector<std::string> log;

    JournalFixture() { setLogSink([this](const std::string& l) { log.push_back(l); }); }
    ~JournalFixture() override { setLogSink(nullptr); }

    std::string strokeFile() const { return AtomicFile::read(journal.filePath()).value_or("(missing)"); }
    std::string groupFile() const { return AtomicFile::read(journal.filePathGroup()).value_or("(missing)"); }
    void put(const std::string& name, const std::string& text) const
    {
        ASSERT_TRUE(AtomicFile::write(folder.file(name), text));
    }
    // Draws a stroke the way the engine does at a stroke end.
    void draw(float red)
    {
        // The host's list grows first, as the journal takes the new entry and its number from the
        // end of that list.
        host.strokeList.push_back(documentSampleStroke(2, red));
        journal.writeStrokeData();
        journal.createThmb();
    }
    // Needs a stroke in the list, as pop_back on an empty vector is undefined. The journal only
    // gains an "Undo!" line; the entry it takes back stays in the file.
    void undo()
    {
        host.strokeList.pop_back();
        journal.writeUndo();
    }
    std::size_t leftovers() const
    {
        std::size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            n += e.path().filename().string().find(".tmp-") != std::string::npos;
        return n;
    }
};

} // namespace

TEST_F(JournalFixture, FirstStartCreatesTheHeaderAndTheSettings)
{
    host.settings.group = 7;
    // Temporary files left by interrupted writes, one for the stroke text and one for group data,
    // must both be swept away at start.
    put("currentData.txt.tmp-a1b2c3", "left by a crash");
    put("GroupData4.txt.tmp-x", "left by a crash");
    EXPECT_TRUE(journal.initStorageFile());
    EXPECT_EQ(leftovers(), 0u);
    EXPECT_EQ(strokeFile(), "WendeloData:\n");
    EXPECT_EQ(groupFile(), DocumentWriter::groupText(host.settings));
    const std::string g = groupFile();
    EXPECT_EQ(std::count(g.begin(), g.end(), '\n'), 24);
    EXPECT_FALSE(journal.recoverData().has_value());
    EXPECT_EQ(host.recoverRequests, 0);
    EXPECT_EQ(log.front(), "create current data");
}

TEST_F(JournalFixture, TheOpenGLEngineLogsTheTextsItFinds)
{
    put(DocumentJournal::kStrokeFile, "WendeloData:\n");
    journal.setLogRecoveredTexts(true);
    journal.initStorageFile();
    EXPECT_EQ(log.at(1), ">>>>>>>>>>>>>>>>>>   WendeloData:\n");
    EXPECT_EQ(log.at(2), ">>>>>>>>>>>>>>>>>>   ");
}

TEST_F(JournalFixture, RecoveryIsOfferedFrom61Characters)
{
    for (std::size_t length : { 60u, 61u }) {
        // Multi-byte characters count once.
        const std::string text = "WendeloData:\n" + std::string(length - 14, 'x') + "\xC3\xA4";
        // 13 header bytes, length - 14 letters and one character of two bytes: for 60 that makes
        // 60 characters but 61 bytes, so a limit counted in bytes would already make the offer
        // here.
        ASSERT_EQ(DocumentJournal::characterCount(text), length);
        put(DocumentJournal::kStrokeFile, text);
        put(DocumentJournal::kGroupFile, "Group!3\n");
        DocumentFakeJournalHost h;
        DocumentJournal j(h, folder.path());
        const bool fresh = j.initStorageFile();
        EXPECT_EQ(fresh, length == 60) << length;
        EXPECT_EQ(h.recoverRequests, length == 60 ? 0 : 1);
        EXPECT_EQ(*j.recoverData(), text);
        EXPECT_EQ(*j.recoverDataGroup(), "Group!3\n");
        // An offer leaves the files as they were until it is answered.
        EXPECT_EQ(strokeFile(), length == 60 ? "WendeloData:\n" : text);
    }
}

TEST_F(JournalFixture, DrawAndUndoSequencesGiveTheJournalText)
{
    journal.initStorageFile();
    draw(0.1f);
    draw(0.2f);
    undo();
    const std::string expected = "WendeloData:\n" + DocumentWriter::strokeEntry(documentSampleStroke(2, 0.1f), 0)
        + DocumentWriter::strokeEntry(documentSampleStroke(2, 0.2f), 1) + "Undo!\n";
    EXPECT_EQ(strokeFile(), expected);
    draw(0.3f);
    undo();
    undo();
    EXPECT_EQ(strokeFile(), expected + DocumentWriter::strokeEntry(documentSampleStroke(2, 0.3f), 1) + "Undo!\nUndo!\n");

    // Reading the journal back gives the document.
    DocumentSettings settings;
    settings.storageVersion = 4;
    DocumentStrokes strokes;
    DocumentRecordingPort port;
    DocumentReader(settings, strokes, port).reconstructFromString(strokeFile(), true);
    EXPECT_TRUE(strokes.strokes.empty());
    // All earlier strokes were undone, so this one is the only one left, though the journal now
    // holds four entries and three undos.
    draw(0.4f);
    DocumentReader(settings, strokes, port).reconstructFromString(strokeFile(), true);
    ASSERT_EQ(strokes.strokes.size(), 1u);
    EXPECT_EQ(strokes.strokes[0], host.strokeList[0]);
}

TEST_F(JournalFixture, FullRewriteNumbersEveryStrokeWithTheLastIndex)
{
    journal.initStorageFile();
    draw(0.1f);
    draw(0.2f);
    undo();
    draw(0.3f);
    draw(0.4f);
    host.settings.sphereCode = 202;
    journal.writeFullData();
    // Four strokes drawn and one undone leave three, and the whole text carries the last index, 2,
    // on each of them; the undone one and its "Undo!" line are gone.
    const std::string text = strokeFile();
    EXPECT_EQ(text, DocumentWriter::strokeText(host.strokeList));
    EXPECT_EQ(text.find("Undo!"), std::string::npos);
    std::size_t count = 0;
    for (auto p = text.find("Stroke!2\n"); p != std::string::npos; p = text.find("Stroke!2\n", p + 1))
        ++count;
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(groupFile(), DocumentWriter::groupText(host.settings));
    EXPECT_TRUE(AtomicFile::exists(journal.thumbnailPath()));
    EXPECT_EQ(leftovers(), 0u);
}

TEST_F(JournalFixture, AShorterGroupTextLeavesNothingOfTheLongerOne)
{
    journal.initStorageFile();
    host.settings.sphereCode = 200;
    journal.writeGroup();
    const std::string egg = groupFile();
    // The egg text has two lines more than the 24 of a plane one, so writing over it in place
    // would leave a tail behind.
    EXPECT_EQ(std::count(egg.begin(), egg.end(), '\n'), 26);
    host.settings.sphereCode = -1;
    host.design = true;
    journal.writeGroup();
    // Design mode comes from the host's own flag, not from its settings, so the expected text
    // needs it set by hand.
    GroupSettings expected = host.settings;
    expected.design = true;
    EXPECT_EQ(groupFile(), DocumentWriter::groupText(expected));
    EXPECT_GT(host.whoAmICalls, 0);
}

TEST_F(JournalFixture, ThumbnailRulesAndWritesBeforeTheFilesAreOpen)
{
    // Before initStorageFile: texts are not written, the thumbnail is.
    host.strokeList.push_back(documentSampleStroke());
    journal.writeStrokeData();
    journal.writeGroup();
    journal.createThmb();
    EXPECT_FALSE(AtomicFile::exists(journal.filePath()));
    EXPECT_FALSE(AtomicFile::exists(journal.filePathGroup()));
    EXPECT_EQ(QImage(QString::fromStdString(journal.thumbnailPath())).size(), QSize(64, 48));
    EXPECT_EQ(host.relayouts, 1);

    host.strokeList.clear();
    journal.initStorageFile();
    // A marker text: any write of the group settings would replace it, which shows whether
    // createThmb() got that far.
    put(DocumentJournal::kGroupFile, "kept\n");
    std::filesystem::remove(journal.thumbnailPath());
    journal.createThmb(); // no strokes
    host.strokeList.push_back(documentSampleStroke());
    host.redrawing = true;
    journal.createThmb();
    host.redrawing = false;
    host.sphere = host.sphereAnimating = true;
    journal.createThmb();
    EXPECT_EQ(groupFile(), "kept\n");
    EXPECT_FALSE(AtomicFile::exists(journal.thumbnailPath()));

    // With the animation over, a null picture stops only the image: the group text is written
    // again. The thumbnail was deleted above, so it must stay absent.
    host.sphereAnimating = false;
    host.picture = QImage(); // no picture: the old thumbnail stays
    journal.createThmb();
    EXPECT_NE(groupFile(), "kept\n");
    EXPECT_FALSE(AtomicFile::exists(journal.thumbnailPath()));
}

TEST_F(JournalFixture, AMissingJournalIsNotRecreatedByAnAppend)
{
    journal.initStorageFile();
    std::filesystem::remove(journal.filePath());
    // An append to a file that is gone must not start a new one, which would lack the header line;
    // resetFile() brings the file back together with that line.
    draw(0.1f);
    EXPECT_FALSE(AtomicFile::exists(journal.filePath()));
    journal.resetFile();
    EXPECT_EQ(strokeFile(), "WendeloData:\n");
}

TEST_F(JournalFixture, TwoThreadsNeverInterleaveTheirWrites)
{
    journal.initStorageFile();
    GroupSettings egg = host.settings, plane = host.settings;
    // The two texts differ in length, so a mixture or a cut-off text would match neither.
    egg.sphereCode = 203;
    plane.sphereCode = -1;
    host.strokeList.push_back(documentSampleStroke(50));
    std::atomic<bool> stop { false };
    std::thread queue([&] {
        // The serial work queue rewriting the group file at the end of redraws.
        for (int i = 0; i < 200; ++i) {
            host.setSettings(i % 2 ? egg : plane);
            journal.writeGroup();
        }
        stop = true;
    });
    int appended = 0;
    // Runs on after the thread is done until 20 pairs are written, so that a fast thread does not
    // leave the append side untested.
    while (!stop || appended < 20) {
        journal.writeStrokeData();
        // The host's list is not shortened, so each round appends the same entry with number 0
        // followed by an undo.
        journal.writeUndo();
        ++appended;
        const std::string g = groupFile();
        ASSERT_TRUE(g == DocumentWriter::groupText(egg) || g == DocumentWriter::groupText(plane)) << g;
    }
    queue.join();
    const std::string entry = DocumentWriter::strokeEntry(host.strokeList[0], 0) + "Undo!\n";
    std::string expected = "WendeloData:\n";
    for (int i = 0; i < appended; ++i)
        expected += entry;
    EXPECT_EQ(strokeFile(), expected);
    EXPECT_EQ(leftovers(), 0u);
}

// A drawing brought back at start is usually in the writer's form already:
// its journal is kept as it is (no rewrite of a long text); one appended
// stroke by stroke is written whole, atomically, in the writer's form.
TEST_F(JournalFixture, ALoadedDrawingKeepsAJournalInTheWritersForm)
{
    struct Case {
        const char* name;
        bool writersForm;
    };
    for (const Case& c : { Case { "written whole", true }, Case { "appended stroke by stroke", false } }) {
        SCOPED_TRACE(c.name);
        host.strokeList = { documentSampleStroke(2, 0.1f), documentSampleStroke(2, 0.2f) };
        // Written whole, both entries carry "Stroke!1"; appended, they carry 0 and then 1. The
        // strokes are the same, only those number lines differ.
        const std::string text = c.writersForm ? DocumentWriter::strokeText(host.strokeList)
                                               : std::string(DocumentWriter::kHeaderLine)
                + DocumentWriter::strokeEntry(host.strokeList[0], 0) + DocumentWriter::strokeEntry(host.strokeList[1], 1);
        put(DocumentJournal::kStrokeFile, text);
        put(DocumentJournal::kGroupFile, DocumentWriter::groupText(host.settings));
        EXPECT_FALSE(journal.initStorageFile()) << "offered";
        journal.recoveryAnswered();
        const auto before = AtomicFile::identity(journal.filePath());
        ASSERT_TRUE(before);
        journal.writeLoadedData();
        EXPECT_EQ(strokeFile(), DocumentWriter::strokeText(host.strokeList));
        // An atomic write puts a new file in place, so an unchanged identity shows that nothing
        // was written, which equal text alone could not.
        EXPECT_EQ(AtomicFile::identity(journal.filePath()) == before, c.writersForm);
        EXPECT_EQ(groupFile(), DocumentWriter::groupText(host.settings));
        EXPECT_EQ(leftovers(), 0u);
    }
}
