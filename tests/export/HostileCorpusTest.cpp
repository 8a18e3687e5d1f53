// Damaged and hostile files through the real receiving path: nothing
// crashes, the drawing on the canvas and the gallery lose nothing, and every
// refused file gets a message that names it.
#include "ReceiveTestKit.h"

#include "export/ReceiveMessages.h"
#include "paint/document/DocumentJournal.h"
#include "platform/AlertController.h"
#include "platform/LocalizedStrings.h"
#include "platform/Paths.h"
#include "platform/Window.h"
#include "support/PlatformTestSupport.h"

#include <QImage>

#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace rodozidi;
using namespace rodozidi::test;

namespace fs = std::filesystem;

namespace {

// What the receiver should report for one corpus file. An offered file goes with the reason None;
// a refused one has to give exactly the reason listed.
struct Expected {
    ReceiveOutcome outcome;
    RefusalReason reason;
};

// Keyed by the bare file name. The corpus test compares in both directions: a file without an
// entry stops it, and an entry without a file makes the final count differ. A file added to the
// corpus therefore needs its line here.
const std::map<std::string, Expected>& corpusExpectations()
{
    static const std::map<std::string, Expected> table = {
        { "truncated.qila", { ReceiveOutcome::Refused, RefusalReason::Incomplete } },
        // The drawing is whole; only its picture is cut: kept without a picture.
        { "truncated_thumbnail.qila", { ReceiveOutcome::Offered, RefusalReason::None } },
        { "wrong_prefix.qila", { ReceiveOutcome::Refused, RefusalReason::NotADocument } },
        { "other_word.qila", { ReceiveOutcome::Refused, RefusalReason::Incomplete } },
        { "bare_journal.qila", { ReceiveOutcome::Refused, RefusalReason::Incomplete } },
        { "short_text.qila", { ReceiveOutcome::Refused, RefusalReason::Incomplete } },
        { "empty.qila", { ReceiveOutcome::Refused, RefusalReason::NotADocument } },
        { "huge_thumbnail.qila", { ReceiveOutcome::Refused, RefusalReason::ImageTooLarge } },
        { "no_group.qila", { ReceiveOutcome::Refused, RefusalReason::DamagedDrawing } },
        { "garbage_strokes.qila", { ReceiveOutcome::Refused, RefusalReason::DamagedDrawing } },
        { "journal_header_missing.qila", { ReceiveOutcome::Refused, RefusalReason::DamagedDrawing } },
        { "text_named.png", { ReceiveOutcome::Offered, RefusalReason::None } },
        { "bars_only.qila", { ReceiveOutcome::Refused, RefusalReason::DamagedDrawing } },
        // Read as a PNG whatever the case of its name; it carries no drawing.
        { "upper_case.PNG", { ReceiveOutcome::Refused, RefusalReason::NoDrawing } },
        { "huge_picture.png", { ReceiveOutcome::Refused, RefusalReason::ImageTooLarge } },
        { "truncated_picture.png", { ReceiveOutcome::Refused, RefusalReason::DamagedImage } },
        { "not_a_picture.png", { ReceiveOutcome::Refused, RefusalReason::NotADocument } },
        { "binary.qila", { ReceiveOutcome::Refused, RefusalReason::NotText } },
        { "binary_noise.qila", { ReceiveOutcome::Refused, RefusalReason::NotADocument } },
        { "bad_utf8.qila", { ReceiveOutcome::Refused, RefusalReason::NotText } },
    };
    return table;
}

// Wires the receiver to the messages object, which raises an alert for a refusal and calls the
// card callback for a drawing on offer. The callback accepts at once, so a single receive() call
// takes a file the whole way into the store.
class HostileCorpus : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        // From here on the receiver's reports reach messages; without a listener there would be
        // neither alerts nor cards to check.
        env.receiver.setListener(&messages);
        // The drawing on the canvas, which no received file may touch.
        for (const char* name : { DocumentJournal::kStrokeFile, DocumentJournal::kGroupFile })
            ASSERT_TRUE(AtomicFile::write(env.documents.file(name), goldenText("strokes.txt") + name));
    }
    void TearDown() override
    {
        // The language is set for the whole process, so a German setting would carry over into
        // later tests. Here it is reset even when a failed ASSERT ends the test early.
        LocalizedStrings::setLanguage("en");
        WindowTest::TearDown();
    }

    // Receives one file; for a refusal checks the alert that names it.
    ReceiveReport receive(const std::string& path)
    {
        // Kept to compare by identity: a changed pointer is the proof that this file raised an
        // alert of its own.
        const auto before = messages.lastAlert();
        const ReceiveReport report = env.receiver.receiveFile(path);
        if (report.outcome == ReceiveOutcome::Offered) {
            EXPECT_EQ(messages.lastAlert(), before) << "no alert for an imported file";
            // The callback counts cards and this line counts offers. The two must move in step, so
            // both a missing card and a second card for the same file fail here.
            EXPECT_EQ(cards, ++expectedCards);
            return report;
        }
        const auto alert = messages.lastAlert();
        EXPECT_NE(alert, before) << "a refused file is shown to the user";
        // The EXPECT above does not stop the function, and ASSERT cannot be used where a value is
        // returned, so this keeps a missing alert from being dereferenced.
        if (!alert || alert == before)
            return report;
        EXPECT_TRUE(alert->isPresented());
        EXPECT_NE(alert->title(), report.titleKey()) << "the title is a text, not its key";
        EXPECT_NE(alert->message(), report.messageKey()) << "the message is a text, not its key";
        EXPECT_NE(alert->message().find(report.fileName), std::string::npos) << alert->message();
        // Taken down at once, so that the next refusal in the same test does not start with an old
        // alert on screen.
        alert->dismiss(false);
        return report;
    }

    LogCapture quiet;
    ReceiveEnv env;
    int cards { 0 };
    int expectedCards { 0 };
    // The first callback looks the window up when it is called. It could not be done earlier, as
    // members are built in the constructor, before SetUp runs.
    ReceiveMessages messages { [this] { return window->rootView().get(); }, [this](const ReceivedFile& d) {
        // Add on every card: the store takes it, then the Inbox copy goes.
        ++cards;
        // The import is an argument of settle, so it has finished and yielded its slot before
        // settle begins.
        env.receiver.settle(d, env.store.importDocument(d.groupText, d.strokeText, d.picture).slot);
    } };
};

} // namespace

TEST_F(HostileCorpus, EveryFileIsImportedOrRefusedWithAMessage)
{
    std::size_t files = 0;
    int imported = 0;
    // Directory order is unspecified, so each file is looked up by name and no result may depend
    // on what was received before it.
    for (const auto& entry : fs::directory_iterator(RODOZIDI_EXPORT_CORPUS)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const auto expected = corpusExpectations().find(name);
        // Has to be an ASSERT, since the iterator is dereferenced below.
        ASSERT_NE(expected, corpusExpectations().end()) << "a corpus file without an expectation";
        const ReceiveReport report = receive(entry.path().string());
        EXPECT_EQ(report.outcome, expected->second.outcome) << report.detail;
        EXPECT_EQ(report.reason, expected->second.reason) << report.detail;
        imported += report.outcome == ReceiveOutcome::Offered;
        ++files;
    }
    EXPECT_EQ(files, corpusExpectations().size());
    // By the table two files are offered, truncated_thumbnail.qila and text_named.png, so the
    // gallery ends with two drawings when the expectations hold.
    EXPECT_EQ(env.store.count(), imported) << "each accepted file stored once";
    // Holds for both roads: the copy of a refused file is removed, and that of an accepted one
    // goes when it is settled.
    EXPECT_TRUE(env.inboxEntries().empty());
    // SetUp ended each file with its own name, so besides a changed text, two files swapped with
    // each other would be noticed as well.
    for (const char* name : { DocumentJournal::kStrokeFile, DocumentJournal::kGroupFile })
        EXPECT_EQ(AtomicFile::read(env.documents.file(name)), goldenText("strokes.txt") + name);
}

TEST_F(HostileCorpus, LinksPipesFoldersAndGiantsAreRefusedWithoutBeingRead)
{
    // The table above has this file accepted when it is received directly, so a refusal of the
    // link to it can come only from the link.
    const std::string good = std::string(RODOZIDI_EXPORT_CORPUS) + "/text_named.png";
    const std::string link = env.outside.file("link.qila");
    fs::create_symlink(good, link);
    // The expected reason is NotPlainFile and not Missing, which shows that the link itself is
    // examined and not the target it names.
    const std::string dangling = env.outside.file("dangling.qila");
    fs::create_symlink(env.outside.file("nowhere"), dangling);
    // Reading this device never reaches an end, so a receiver that followed the link would not
    // come back with a size or a content.
    const std::string device = env.outside.file("zero.qila");
    fs::create_symlink("/dev/zero", device);
    const std::string pipe = env.outside.file("pipe.qila");
    // A plain open for reading blocks on a pipe until somebody opens it for writing. Nobody does
    // here, so the type has to be known before such an open.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A folder whose name ends like a drawing's: the extension says nothing about what is behind
    // it.
    const std::string folder = env.outside.file("folder.qila");
    fs::create_directories(folder);
    const std::string giant = env.outside.file("giant.qila");
    {
        const int fd = ::open(giant.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // Makes the file 4 GiB long. The shift is done in off_t because 1 << 32 does not fit an
        // int.
        ASSERT_EQ(::ftruncate(fd, off_t { 1 } << 32), 0); // sparse: nothing is written
        ::close(fd);
    }

    const std::pair<std::string, RefusalReason> cases[] = {
        { link, RefusalReason::NotPlainFile },
        { dangling, RefusalReason::NotPlainFile },
        { device, RefusalReason::NotPlainFile },
        { pipe, RefusalReason::NotPlainFile },
        { folder, RefusalReason::NotPlainFile },
        { giant, RefusalReason::TooLarge },
        { env.outside.file("missing.qila"), RefusalReason::Missing },
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        // receive() also checks that each of these refusals raises an alert with the file's name
        // in it.
        const ReceiveReport report = receive(path);
        EXPECT_EQ(report.outcome, ReceiveOutcome::Refused);
        EXPECT_EQ(report.reason, reason) << report.detail;
    }
    EXPECT_EQ(env.store.count(), 0);
    EXPECT_TRUE(fs::exists(good));
    // A refusal leaves the user's own files alone: neither the link nor its target is deleted.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(env.inboxEntries().empty());
}

TEST_F(HostileCorpus, AnInboxThatIsALinkIsNeverWrittenThrough)
{
    DocumentTempFolder elsewhere;
    // Put in place before the first file is received, because create_symlink throws when something
    // already exists at that path.
    fs::create_symlink(elsewhere.path(), env.receiver.inboxFolder());
    // A file that is accepted elsewhere, so the Inbox is the one thing left to refuse it for.
    const ReceiveReport report = receive(std::string(RODOZIDI_EXPORT_CORPUS) + "/text_named.png");
    EXPECT_EQ(report.reason, RefusalReason::InboxUnavailable);
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

TEST_F(HostileCorpus, TheMessagesReadInBothLanguages)
{
    // The list is kept by hand, so a new reason has to be added here to have its texts checked.
    // None is left out, as it stands for no refusal.
    const RefusalReason reasons[] = { RefusalReason::Missing, RefusalReason::NotPlainFile, RefusalReason::TooLarge,
        RefusalReason::Unreadable, RefusalReason::NotADocument, RefusalReason::Incomplete, RefusalReason::NotText,
        RefusalReason::DamagedDrawing, RefusalReason::DamagedImage, RefusalReason::ImageTooLarge,
        RefusalReason::InboxUnavailable, RefusalReason::NoDrawing };
    for (const char* language : { "en", "de" }) {
        LocalizedStrings::setLanguage(language);
        std::vector<ReceiveReport> reports;
        for (RefusalReason reason : reasons)
            reports.push_back({ ReceiveOutcome::Refused, reason, "x.qila", "", std::nullopt });
        // These two outcomes carry no reason, so their texts must be found from the outcome alone.
        reports.push_back({ ReceiveOutcome::GalleryFull, RefusalReason::None, "x.qila", "", std::nullopt });
        reports.push_back({ ReceiveOutcome::StoreFailed, RefusalReason::None, "x.qila", "", std::nullopt });
        for (const ReceiveReport& r : reports) {
            // A text equal to its key means that the lookup found no translation in this language.
            EXPECT_NE(ReceiveMessages::title(r), r.titleKey()) << language << " " << r.titleKey();
            EXPECT_NE(ReceiveMessages::message(r), r.messageKey()) << language << " " << r.messageKey();
            EXPECT_NE(ReceiveMessages::message(r).find("x.qila"), std::string::npos) << r.messageKey();
        }
        EXPECT_NE(localized("ReceiveOK"), "ReceiveOK");
    }
}

TEST_F(HostileCorpus, ScreenshotOfARefusal)
{
    // Calls the receiver directly, since receive() would dismiss the alert before the picture is
    // taken.
    env.receiver.receiveFile(std::string(RODOZIDI_EXPORT_CORPUS) + "/bare_journal.qila");
    ASSERT_TRUE(messages.lastAlert());
    advance(1.0);
    const QImage frame = window->renderFrame();
    // The pictures go into a folder beside the test bundle, which is created on the first run.
    const auto dir = fs::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots";
    fs::create_directories(dir);
    ASSERT_TRUE(frame.save(QString::fromStdString((dir / "receive_refused.png").string())));
    // The alert's box is drawn in the middle of the screen.
    EXPECT_NE(frame.pixelColor(512, 384), frame.pixelColor(5, 5));
}
