// The journal under failing writes: a full disk, a folder that takes no new
// file, files that are not files. Whatever fails, the journal on disk reads
// back as the document in memory or as the document it held before, never as
// a mixture, and it never holds a record the program reported as not written.
#include "paint/document/AtomicFile.h"
#include "paint/document/DocumentJournal.h"
#include "paint/document/DocumentReader.h"
#include "paint/document/DocumentWriter.h"
#include "platform/core/Log.h"
#include "paint/document/FileFaults.h"
#include "support/DocumentFakes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rodozidi;
using namespace rodozidi::test;
using AtomicFile::FileStep;

namespace {

// The strokes a journal text gives when it is read back at start.
std::vector<StrokeRecord> readBack(const std::string& text)
{
    DocumentSettings settings;
    settings.storageVersion = kCurrentStorageVersion;
    DocumentStrokes strokes;
    DocumentRecordingPort port;
    DocumentReaderOptions options;
    options.journal = true;
    DocumentReader(settings, strokes, port, options).reconstructFromString(text, true);
    return strokes.strokes;
}

struct RecordingReporter : DocumentFailureReporter {
    std::vector<std::string> keys;
    void documentFailed(const DocumentFailure& f) override
    {
        EXPECT_FALSE(f.detail.empty());
        keys.push_back(f.textKey);
    }
};

struct FailingJournal : ::testing::Test {
    FileFaults faults;
    RecordingReporter reported;
    std::unique_ptr<ScratchFolder> folder = std::make_unique<ScratchFolder>(FileFaults::fastFolder());
    DocumentFakeJournalHost host;
    std::unique_ptr<DocumentJournal> journal = std::make_unique<DocumentJournal>(host, folder->path(), &reported);
    std::vector<std::string> log;

    FailingJournal() { setLogSink([this](const std::string& l) { log.push_back(l); }); }
    ~FailingJournal() override { setLogSink(nullptr); }

    // A new documents folder and journal, for loops over cases.
    void fresh()
    {
        journal.reset();
        folder = std::make_unique<ScratchFolder>(FileFaults::fastFolder());
        host.strokeList.clear();
        journal = std::make_unique<DocumentJournal>(host, folder->path(), &reported);
        log.clear();
        reported.keys.clear();
    }
    std::string strokeFile() const { return AtomicFile::read(journal->filePath()).value_or("(missing)"); }
    std::string groupFile() const { return AtomicFile::read(journal->filePathGroup()).value_or("(missing)"); }
    void put(const std::string& name, const std::string& text) const
    {
        ASSERT_TRUE(AtomicFile::write(folder->file(name), text));
    }
    void draw(const StrokeRecord& stroke)
    {
        host.strokeList.push_back(stroke);
        journal->writeStrokeData();
        journal->createThmb();
    }
    bool logged(const std::string& part) const
    {
        for (const auto& l : log)
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }
};

} // namespace

// A disk that fills up during an append, at every byte of a 100-sample
// stroke: the stroke reported as not written never reaches the reader, and
// the journal matches the document again as soon as a write succeeds.
TEST_F(FailingJournal, AnAppendCutAtAnyByteNeverReachesTheReader)
{
    const StrokeRecord big = documentSampleStroke(100, 0.3f);
    const std::size_t length = DocumentWriter::strokeEntry(big, 1).size();
    ASSERT_GT(length, 3000u);
    const std::size_t stride = FileFaults::fastFolderIsMemory() ? 1 : 7;
    host.picture = QImage(); // no thumbnails: thousands of starts
    for (std::size_t cut = 0; cut < length; cut += stride) {
        fresh();
        journal->initStorageFile();
        draw(documentSampleStroke(3, 0.1f));
        faults.fail(FileStep::Write, DocumentJournal::kStrokeFile, ENOSPC, 1, cut);
        draw(big);
        // What a kill at this moment would leave.
        const auto now = readBack(strokeFile());
        ASSERT_TRUE(now == host.strokeList
                    || now == std::vector<StrokeRecord>(host.strokeList.begin(), host.strokeList.end() - 1))
            << "cut at " << cut;
        draw(documentSampleStroke(3, 0.2f));
        ASSERT_EQ(readBack(strokeFile()), host.strokeList) << "cut at " << cut;
        ASSERT_TRUE(strokeFile().ends_with("\n")) << "cut at " << cut;
    }
}

// The append fails and cutting the journal back fails too: the torn line is
// never appended to; the journal is written whole at the next chance.
TEST_F(FailingJournal, ATornJournalIsRewrittenWholeNotAppendedTo)
{
    journal->initStorageFile();
    draw(documentSampleStroke(3, 0.1f));
    faults.fail(FileStep::Write, DocumentJournal::kStrokeFile, ENOSPC, 1, 60);
    faults.fail(FileStep::Truncate, DocumentJournal::kStrokeFile, EIO);
    faults.fail(FileStep::Create, DocumentJournal::kStrokeFile, ENOSPC);
    draw(documentSampleStroke(40, 0.2f));
    EXPECT_EQ(readBack(strokeFile()).size(), 1u) << "the torn stroke is not read";
    faults.clear();
    draw(documentSampleStroke(3, 0.3f));
    EXPECT_EQ(strokeFile(), DocumentWriter::strokeText(host.strokeList));
}

// A journal that ends in a torn line (a crash mid-append, or a failure the
// journal could not undo) gets no further appends: it is written whole.
TEST_F(FailingJournal, AppendsAfterATornLineRewriteTheJournal)
{
    journal->initStorageFile();
    draw(documentSampleStroke(2, 0.1f));
    const std::string torn = strokeFile() + "Stroke!1\nstrokeData!0.5&0.5&0.5";
    put(DocumentJournal::kStrokeFile, torn);
    draw(documentSampleStroke(2, 0.2f));
    EXPECT_EQ(strokeFile(), DocumentWriter::strokeText(host.strokeList));
    EXPECT_EQ(readBack(strokeFile()), host.strokeList);
}

// The folder takes no new file (so no file can be replaced) while the files
// themselves stay writable: the reset fails, and the old drawing is neither
// appended to nor given the new settings, so the next start finds it whole.
TEST_F(FailingJournal, AFailedResetStopsJournallingIntoTheOldFiles)
{
    GroupSettings old;
    old.group = 5;
    const std::string oldGroup = DocumentWriter::groupText(old);
    const std::string oldStrokes = DocumentWriter::kHeaderLine + std::string("Undo!\n");
    put(DocumentJournal::kStrokeFile, oldStrokes);
    put(DocumentJournal::kGroupFile, oldGroup);
    faults.fail(FileStep::Create, "", EACCES);
    host.settings.group = 7;
    journal->initStorageFile();
    draw(documentSampleStroke(3, 0.1f));
    journal->writeUndo();
    host.strokeList.pop_back();
    draw(documentSampleStroke(3, 0.2f));
    EXPECT_EQ(strokeFile(), oldStrokes);
    EXPECT_EQ(groupFile(), oldGroup);
    EXPECT_EQ(reported.keys, std::vector<std::string> { DocumentFailureKeys::kNewDrawingNotStarted });

    // The folder takes files again: the next change writes the document whole.
    faults.clear();
    draw(documentSampleStroke(3, 0.3f));
    EXPECT_EQ(strokeFile(), DocumentWriter::strokeText(host.strokeList));
    EXPECT_EQ(groupFile(), DocumentWriter::groupText(host.settings));
}

// A current file that is a FIFO, a directory or far too large for a journal
// never stops the start; a FIFO or directory is no drawing and is not read.
TEST_F(FailingJournal, FilesThatAreNotJournalsNeverHangTheStart)
{
    struct Case {
        const char* name;
        const char* file;
        bool fifo;
    };
    const Case cases[] = {
        { "FIFO journal", DocumentJournal::kStrokeFile, true },
        { "FIFO group file", DocumentJournal::kGroupFile, true },
        { "directory journal", DocumentJournal::kStrokeFile, false },
    };
    for (const auto& c : cases) {
        fresh();
        const std::string path = folder->file(c.file);
        if (c.fifo)
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        else
            std::filesystem::create_directory(path);
        auto start = std::async(std::launch::async, [&] { return journal->initStorageFile(); });
        if (start.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Let the blocked reader go before failing.
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            start.wait();
            ADD_FAILURE() << c.name << ": the start hangs";
            continue;
        }
        EXPECT_TRUE(start.get()) << c.name << ": no drawing to offer";
        EXPECT_EQ(host.recoverRequests, 0) << c.name;
        if (c.fifo)
            EXPECT_TRUE(std::filesystem::is_regular_file(path)) << c.name << ": replaced by the new document's file";
        else
            EXPECT_TRUE(std::filesystem::is_directory(path)) << c.name;
    }
}

// A full disk is reported once, not at every stroke; the journal is written
// whole again once there is room, and a new failure is reported anew.
TEST_F(FailingJournal, FailuresReachThePersonOnce)
{
    journal->initStorageFile();
    draw(documentSampleStroke(3, 0.1f));
    faults.fail(FileStep::Write, "", ENOSPC);
    for (int i = 0; i < 3; ++i)
        draw(documentSampleStroke(3, 0.2f + i * 0.1f));
    journal->writeUndo();
    EXPECT_EQ(reported.keys, std::vector<std::string> { DocumentFailureKeys::kDrawingNotSaved });
    EXPECT_EQ(readBack(strokeFile()).size(), 1u);

    faults.clear();
    host.strokeList.pop_back();
    journal->writeUndo();
    EXPECT_EQ(strokeFile(), DocumentWriter::strokeText(host.strokeList));
    EXPECT_EQ(reported.keys.size(), 1u);
    EXPECT_TRUE(logged("written whole"));

    // A sync runs after the line is in the file: its failure is reported,
    // and the next write does not trust the file but writes it whole.
    faults.fail(FileStep::Sync, DocumentJournal::kStrokeFile, EIO);
    draw(documentSampleStroke(3, 0.9f));
    journal->finishSyncs();
    EXPECT_EQ(reported.keys.size(), 2u);
    EXPECT_EQ(readBack(strokeFile()).size(), host.strokeList.size());
    faults.clear();
    log.clear();
    draw(documentSampleStroke(3, 0.95f));
    journal->finishSyncs();
    EXPECT_TRUE(logged("written whole"));
    EXPECT_EQ(strokeFile(), DocumentWriter::strokeText(host.strokeList));
    EXPECT_EQ(reported.keys.size(), 2u);
}

// A found journal too large to read, or unreadable, may still be a drawing:
// it is left as it is and nothing is written into it, with one report.
TEST_F(FailingJournal, AFoundJournalThatCannotBeReadIsLeftAlone)
{
    const std::string path = folder->file(DocumentJournal::kStrokeFile);
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // Sparse: no disk space, and never read.
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(AtomicFile::kMaxReadBytes) + 1), 0);
        ::close(fd);
    }
    EXPECT_FALSE(journal->initStorageFile());
    EXPECT_EQ(host.recoverRequests, 0);
    EXPECT_FALSE(journal->recoverData().has_value());
    draw(documentSampleStroke(3, 0.1f));
    journal->resetFile();
    journal->writeFullData();
    EXPECT_EQ(std::filesystem::file_size(path), AtomicFile::kMaxReadBytes + 1);
    EXPECT_FALSE(std::filesystem::exists(journal->filePathGroup()));
    EXPECT_EQ(reported.keys, std::vector<std::string> { DocumentFailureKeys::kEarlierDrawingUnreadable });
}

// The found drawing is kept under the next free numbers, never over a name
// in use, and once kept or answered for its texts are let go.
TEST_F(FailingJournal, TheFoundDrawingIsKeptUnderTheNextNumber)
{
    const std::string found = DocumentWriter::strokeText({ documentSampleStroke(3, 0.1f) });
    put(DocumentJournal::kStrokeFile, found);
    put("previousData-3.txt", "older\n");
    std::filesystem::create_directory(folder->file("previousGroupData-4.txt"));
    EXPECT_FALSE(journal->initStorageFile());
    draw(documentSampleStroke(3, 0.2f));
    EXPECT_EQ(strokeFile(), found) << "untouched until answered for";
    EXPECT_TRUE(journal->keepEarlierDrawing());
    EXPECT_EQ(journal->keptDrawingName(), "previousData-5.txt");
    EXPECT_EQ(AtomicFile::read(folder->file("previousData-5.txt")), found);
    EXPECT_FALSE(std::filesystem::exists(folder->file("previousGroupData-5.txt"))) << "no group file was found";
    EXPECT_EQ(AtomicFile::read(folder->file("previousData-3.txt")), "older\n");
    EXPECT_FALSE(journal->recoverData().has_value());
    EXPECT_FALSE(journal->keepEarlierDrawing()) << "only once";
    EXPECT_TRUE(reported.keys.empty());

    fresh();
    put(DocumentJournal::kStrokeFile, found);
    EXPECT_FALSE(journal->initStorageFile());
    EXPECT_TRUE(journal->recoverData().has_value());
    journal->recoveryAnswered();
    EXPECT_FALSE(journal->recoverData().has_value());
    journal->resetFile();
    EXPECT_EQ(strokeFile(), "WendeloData:\n");
}

// A real full disk: a small tmpfs in a mount namespace of this process (so
// nothing is left mounted if the test dies). Where mounting is not allowed
// the injected failures above cover the same ground.
TEST_F(FailingJournal, ARealFullDiskLeavesAWholeJournal)
{
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0
        || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        GTEST_SKIP() << "no mount namespace here";
    const std::string disk = folder->path();
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "tmpfs cannot be mounted here";
    const std::string filler = disk + "/filler";
    std::ofstream(filler) << std::string(160 * 1024, 'f');
    journal = std::make_unique<DocumentJournal>(host, disk, &reported);
    journal->initStorageFile();
    auto isPrefix = [&](const std::vector<StrokeRecord>& read) {
        return read.size() <= host.strokeList.size()
            && std::equal(read.begin(), read.end(), host.strokeList.begin());
    };
    // The picture is written on a thread of its own: it may meet the full
    // disk before the journal does (and again after a picture that fitted),
    // and says so.
    const auto drawingReports = [&] {
        return std::count(reported.keys.begin(), reported.keys.end(), DocumentFailureKeys::kDrawingNotSaved);
    };
    int drawn = 0;
    for (; drawn < 300 && drawingReports() == 0; ++drawn) {
        draw(documentSampleStroke(30, static_cast<float>(drawn % 9) / 8));
        ASSERT_TRUE(isPrefix(readBack(strokeFile()))) << drawn;
    }
    ASSERT_EQ(drawingReports(), 1);
    journal->finishThumbnails();
    const std::size_t reports = reported.keys.size();
    for (const std::string& key : reported.keys)
        EXPECT_TRUE(key == DocumentFailureKeys::kDrawingNotSaved || key == DocumentFailureKeys::kPreviewNotSaved) << key;
    for (int i = 0; i < 3; ++i) {
        draw(documentSampleStroke(30, 0.5f));
        ASSERT_TRUE(isPrefix(readBack(strokeFile())));
    }
    ASSERT_TRUE(strokeFile().ends_with("\n"));

    // Room again, with no picture on its way to the disk meanwhile.
    journal->finishThumbnails();
    std::filesystem::remove(filler);
    draw(documentSampleStroke(30, 0.9f));
    // Whole again: written anew now, or earlier when a failed picture freed
    // a little room, with this stroke appended.
    const auto back = readBack(strokeFile());
    EXPECT_EQ(back.size(), host.strokeList.size());
    EXPECT_TRUE(isPrefix(back));
    EXPECT_TRUE(strokeFile().ends_with("\n"));
    EXPECT_EQ(groupFile(), DocumentWriter::groupText(host.settings));
    journal->finishThumbnails();
    EXPECT_EQ(reported.keys.size(), reports) << "one report for one full disk";
    journal.reset();
    ::umount2(disk.c_str(), MNT_DETACH);
}
