// A stroke's end never waits on the disk: the journal line and the group
// file are in their files when the calls return, so a program killed right
// then keeps the stroke, and their syncs follow on the journal's own queue in
// the order of the writes. A sync that fails is reported like a failed write.
#include "paint/document/AtomicFile.h"
#include "paint/document/DocumentJournal.h"
#include "paint/document/DocumentReader.h"
#include "paint/document/DocumentWriter.h"
#include "paint/document/FileFaults.h"
#include "platform/core/Log.h"
#include "support/DocumentFakes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

using namespace rodozidi;
using namespace rodozidi::test;
using AtomicFile::FileStep;

namespace {

// Holds every sync at the file layer while closed, as a disk that takes its
// time would, and notes the files synced in order.
class SyncGate {
public:
    SyncGate()
    {
        AtomicFile::setFaultHook([this](FileStep step, const std::string& path, std::size_t) {
            if (step == FileStep::Sync) {
                std::unique_lock lock(m_mutex);
                m_waiting = true;
                m_changed.notify_all();
                m_changed.wait(lock, [this] { return m_open; });
                m_waiting = false;
                m_synced.push_back(path.substr(path.rfind('/') + 1));
            }
            return AtomicFile::FileFault {};
        });
    }
    ~SyncGate()
    {
        open();
        AtomicFile::setFaultHook(nullptr);
    }
    void close()
    {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // True once a sync is held at the gate.
    bool awaitHeld()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_waiting; });
    }
    std::vector<std::string> synced()
    {
        std::lock_guard lock(m_mutex);
        return m_synced;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open { true };
    bool m_waiting { false };
    std::vector<std::string> m_synced;
};

// The strokes a journal text gives when it is read back at start.
std::vector<StrokeRecord> syncedBack(const std::string& text)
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

struct SyncReporter : DocumentFailureReporter {
    std::mutex mutex;
    std::vector<std::string> keys;
    void documentFailed(const DocumentFailure& f) override
    {
        std::lock_guard lock(mutex);
        keys.push_back(f.textKey);
    }
};

struct JournalSync : ::testing::Test {
    ScratchFolder folder { FileFaults::fastFolder() };
    DocumentFakeJournalHost host;
    SyncReporter reported;

    JournalSync() { setLogSink([](const std::string&) {}); }
    ~JournalSync() override { setLogSink(nullptr); }

    // The stroke end as the store runs it: the record joins the document,
    // its line is appended and the group file rewritten.
    void strokeEnd(DocumentJournal& journal, float red)
    {
        host.strokeList.push_back(documentSampleStroke(3, red));
        journal.writeStrokeData();
        journal.writeGroup();
    }
    std::string file(const char* name) const { return AtomicFile::read(folder.file(name)).value_or("(missing)"); }
};

} // namespace

TEST_F(JournalSync, AStrokeEndIsInTheFilesBeforeItsSyncs)
{
    DocumentJournal journal(host, folder.path(), &reported);
    ASSERT_TRUE(journal.initStorageFile());
    journal.finishSyncs();
    SyncGate gate;
    gate.close();
    host.settings.group = 16;
    // On another thread: a stroke end that waited for the gate would never return.
    auto done = std::async(std::launch::async, [&] { strokeEnd(journal, 0.3f); });
    const std::future_status status = done.wait_for(std::chrono::seconds(10));
    if (status != std::future_status::ready)
        gate.open();
    ASSERT_EQ(status, std::future_status::ready) << "the stroke end waited on the disk";
    done.get();
    ASSERT_TRUE(gate.awaitHeld());
    EXPECT_EQ(syncedBack(file(DocumentJournal::kStrokeFile)).size(), 1u);
    EXPECT_EQ(file(DocumentJournal::kGroupFile), DocumentWriter::groupText(host.settings));
    EXPECT_TRUE(gate.synced().empty());

    host.settings.group = 17;
    strokeEnd(journal, 0.4f);
    EXPECT_EQ(syncedBack(file(DocumentJournal::kStrokeFile)).size(), 2u);
    EXPECT_EQ(file(DocumentJournal::kGroupFile), DocumentWriter::groupText(host.settings));
    gate.open();
    journal.finishSyncs();
    // Line, group file, line, group file: the order of the writes.
    const std::vector<std::string> order { DocumentJournal::kStrokeFile, DocumentJournal::kGroupFile,
                                           DocumentJournal::kStrokeFile, DocumentJournal::kGroupFile };
    EXPECT_EQ(gate.synced(), order);
    EXPECT_TRUE(reported.keys.empty());
}

// Most stroke ends change no setting: the group file is replaced only when
// its text would change, or when it is no longer what the journal wrote.
TEST_F(JournalSync, TheGroupFileIsReplacedOnlyWhenItWouldChange)
{
    DocumentJournal journal(host, folder.path(), &reported);
    ASSERT_TRUE(journal.initStorageFile());
    std::mutex mutex;
    int groupWrites = 0;
    int failRenames = 0;
    AtomicFile::setFaultHook([&](FileStep step, const std::string& path, std::size_t) {
        std::lock_guard lock(mutex);
        if (path.find(DocumentJournal::kGroupFile) == std::string::npos)
            return AtomicFile::FileFault {};
        if (step == FileStep::Create)
            ++groupWrites;
        if (step == FileStep::Rename && failRenames > 0) {
            --failRenames;
            return AtomicFile::FileFault { EIO, 0 };
        }
        return AtomicFile::FileFault {};
    });
    struct Step {
        const char* what;
        std::function<void()> before;
        int writes;
        // The group file holds the current settings afterwards.
        bool current { true };
    };
    const std::vector<Step> steps {
        { "nothing changed", [] {}, 0 },
        { "a setting changed", [&] { host.settings.group = 9; }, 1 },
        { "nothing changed since", [] {}, 0 },
        { "the file replaced behind the journal's back",
          [&] { ASSERT_TRUE(AtomicFile::write(journal.filePathGroup(), "kept\n")); }, 1 },
        { "the file removed", [&] { std::filesystem::remove(journal.filePathGroup()); }, 1 },
        { "a setting changed, its write failing",
          [&] {
              host.settings.colorVar = 3;
              std::lock_guard lock(mutex);
              failRenames = 1;
          },
          1, false },
        // Behind after the failure: both files are written whole.
        { "nothing changed after a failure", [] {}, 1 },
        { "nothing changed after the rewrite", [] {}, 0 },
    };
    float red = 0.1f;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        {
            std::lock_guard lock(mutex);
            groupWrites = 0;
        }
        strokeEnd(journal, red += 0.05f);
        journal.finishSyncs();
        std::lock_guard lock(mutex);
        EXPECT_EQ(groupWrites, step.writes);
        if (step.current) {
            EXPECT_EQ(file(DocumentJournal::kGroupFile), DocumentWriter::groupText(host.settings));
        }
        EXPECT_EQ(DocumentWriter::strokeText(syncedBack(file(DocumentJournal::kStrokeFile))),
                  DocumentWriter::strokeText(host.strokeList));
    }
    AtomicFile::setFaultHook(nullptr);
    EXPECT_EQ(reported.keys, std::vector<std::string> { DocumentFailureKeys::kDrawingNotSaved });
}

// A thumbnail held up on its way to disk holds up no stroke's end.
TEST_F(JournalSync, AStrokeEndDoesNotWaitForAThumbnailBeingSynced)
{
    DocumentJournal journal(host, folder.path(), &reported);
    ASSERT_TRUE(journal.initStorageFile());
    strokeEnd(journal, 0.2f);
    journal.finishSyncs();
    SyncGate gate;
    gate.close();
    journal.createThmbPictureLater();
    ASSERT_TRUE(gate.awaitHeld());
    auto done = std::async(std::launch::async, [&] { strokeEnd(journal, 0.3f); });
    const std::future_status status = done.wait_for(std::chrono::seconds(10));
    gate.open();
    EXPECT_EQ(status, std::future_status::ready) << "the stroke end waited for the thumbnail";
    done.get();
    journal.finishThumbnails();
    journal.finishSyncs();
    EXPECT_EQ(syncedBack(file(DocumentJournal::kStrokeFile)).size(), 2u);
    EXPECT_TRUE(AtomicFile::exists(journal.thumbnailPath()));
}

// Whichever file's sync fails, the person hears once that the drawing is not
// saved, and the next stroke's end writes both files whole.
TEST_F(JournalSync, AFailedSyncIsReportedAndTheNextEndWritesWhole)
{
    for (const char* failing : { DocumentJournal::kStrokeFile, DocumentJournal::kGroupFile }) {
        SCOPED_TRACE(failing);
        ScratchFolder place(FileFaults::fastFolder());
        host.strokeList.clear();
        reported.keys.clear();
        DocumentJournal journal(host, place.path(), &reported);
        ASSERT_TRUE(journal.initStorageFile());
        journal.finishSyncs();
        {
            FileFaults faults;
            faults.fail(FileStep::Sync, failing, EIO);
            // Each end changes a setting, so each rewrites the group file.
            host.settings.group = 5;
            strokeEnd(journal, 0.3f);
            host.settings.group = 6;
            strokeEnd(journal, 0.4f);
            journal.finishSyncs();
        }
        EXPECT_EQ(reported.keys, std::vector<std::string> { DocumentFailureKeys::kDrawingNotSaved });
        strokeEnd(journal, 0.5f);
        journal.finishSyncs();
        EXPECT_EQ(AtomicFile::read(journal.filePath()), DocumentWriter::strokeText(host.strokeList));
        EXPECT_EQ(reported.keys.size(), 1u);
    }
}

// kill -9 right after a stroke's end, with the disk still holding its syncs:
// the stroke and the group change are there when the program starts again.
TEST_F(JournalSync, AProgramKilledAfterAStrokeEndKeepsTheStroke)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    {
        DocumentJournal journal(host, folder.path(), &reported);
        ASSERT_TRUE(journal.initStorageFile());
        strokeEnd(journal, 0.2f);
    }
    EXPECT_EXIT(
        {
            // A stroke end that waited for the disk dies by the alarm instead.
            ::alarm(10);
            DocumentJournal journal(host, folder.path(), &reported);
            journal.initStorageFile();
            journal.recoveryAnswered();
            // The file layer never finishes a sync from here on.
            AtomicFile::setFaultHook([](FileStep step, const std::string&, std::size_t) {
                while (step == FileStep::Sync)
                    ::pause();
                return AtomicFile::FileFault {};
            });
            host.settings.group = 16;
            strokeEnd(journal, 0.6f);
            ::kill(::getpid(), SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    GroupSettings sixteen;
    sixteen.group = 16;
    const std::vector<StrokeRecord> strokes = syncedBack(file(DocumentJournal::kStrokeFile));
    ASSERT_EQ(strokes.size(), 2u);
    host.strokeList.push_back(documentSampleStroke(3, 0.6f));
    EXPECT_EQ(DocumentWriter::strokeText(strokes), DocumentWriter::strokeText(host.strokeList));
    EXPECT_EQ(file(DocumentJournal::kGroupFile), DocumentWriter::groupText(sixteen));
}
