// Files from outside, through the program itself: the real program is
// started as a process on a scratch home, given files as a desktop would,
// and driven by a script that taps the import card's buttons. What it kept
// is read back from its documents folder.
#include "ProgramProcess.h"
#include "paint/document/AtomicFile.h"
#include "support/DocumentFakes.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace rodozidi::test {
namespace {

namespace fs = std::filesystem;

std::string slurpFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string golden(const std::string& name)
{
    return slurpFile(std::string(RODOZIDI_TEST_SOURCE_DIR) + "/tests/paint/document/golden/" + name);
}

std::string pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Script lines: the card's buttons on the tablet layout, and times of the program's clock.
const std::string kAdd = "drag 285 390 285 390 0\n";
const std::string kDiscard = "drag 115 390 115 390 0\n";
// The given time of the program's clock, whatever the machine's load.
std::string advance(double seconds) { return "clock hold\nadvance " + std::to_string(seconds) + "\nclock release\n"; }
// Until the screen is idle and no animation runs, then the given time more.
std::string settleThen(double seconds) { return "wait\nsettle\n" + advance(seconds); }
// While the recovery offer is open the screen is not idle: the time alone.
std::string offerPause(double seconds) { return advance(seconds); }
// Long enough for a card to slide out and the next to slide in.
const std::string kTurn = settleThen(2.5);

class IncomingFilesProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureGuiApp();
        fs::create_directories(documents());
        fs::create_directories(outside);
    }

    std::string documents() const { return home.path() + "/Documents"; }
    std::string inbox() const { return documents() + "/Inbox"; }
    std::vector<std::string> inboxEntries() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (fs::directory_iterator it(inbox(), ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    bool hasSlot(int n) const { return fs::exists(documents() + "/Data" + std::to_string(n) + ".txt"); }
    std::string put(const std::string& name, const std::string& bytes) const
    {
        const std::string path = outside + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string drawing(const std::string& thumbnailText = {}) const
    {
        return "Wendelo|" + golden("strokes.txt") + "|" + golden("group_plane.txt") + "|" + thumbnailText;
    }

    // Starts the program with the files on its command line and a script.
    std::unique_ptr<QProcess> launch(const std::vector<std::string>& files, const std::string& script = {})
    {
        QStringList arguments;
        for (const std::string& f : files)
            arguments << QString::fromStdString(f);
        return startProgram(home.path(), arguments, script, home.file("script-" + std::to_string(++m_runs) + ".txt"));
    }
    // Waits for the script's mark; false after the timeout or when the program ended first.
    static bool waitFor(const std::string& path, QProcess& process, double seconds = 120)
    {
        return waitForFile(path, process, seconds);
    }
    // Waits for the end; a signal's death (a crash, or SIGTERM not handled) fails.
    static std::string finish(QProcess& process)
    {
        // A program that ended while its mark was awaited is finished already.
        if (process.state() != QProcess::NotRunning) {
            EXPECT_TRUE(process.waitForFinished(120000)) << "the program did not end";
        }
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return process.readAllStandardError().toStdString();
    }

    DocumentTempFolder home;
    DocumentTempFolder outsideFolder;
    std::string outside { outsideFolder.path() + "/from mail" };

private:
    int m_runs { 0 };
};

// Four files at once: each drawing gets its own card in turn, whose Add
// stores it; the picture without a drawing is refused with a message. The
// files are hostile in small ways: a vector-image thumbnail, a stroke text
// without its last line feed, a name in capitals.
TEST_F(IncomingFilesProgram, SeveralFilesAtOnceAreOfferedOneCardAfterTheOther)
{
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20000\" height=\"20000\">"
                            "<rect width=\"20000\" height=\"20000\" fill=\"red\"/></svg>";
    QByteArray base64 = QByteArray::fromStdString(svg).toBase64();
    std::string strokes = golden("strokes.txt");
    ASSERT_EQ(strokes.back(), '\n');
    strokes.pop_back();
    QImage picture(60, 45, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    QImage withDrawing = picture;
    withDrawing.setText("Description", QString::fromStdString("P4m;0|" + golden("strokes.txt") + "|"
                                                              + golden("group_plane.txt")));
    const std::vector<std::string> files = {
        put("vector thumbnail.qila", drawing(base64.toStdString())),
        put("torn.qila", "Wendelo|" + strokes + "|" + golden("group_plane.txt") + "|"),
        put("Shared.PNG", pngBytes(withDrawing)),
        put("holiday.png", pngBytes(picture)),
    };
    const std::string done = home.file("done");
    auto program = launch(files, "wait\n" + kTurn + kAdd + kTurn + kAdd + kTurn + kAdd + kTurn + "mark " + done
                              + "\nquit\n");
    ASSERT_TRUE(waitFor(done, *program)) << "the script did not run to its end";
    const std::string errors = finish(*program);
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(hasSlot(n)) << "drawing " << n << " was offered and added";
    EXPECT_FALSE(hasSlot(3)) << "the picture without a drawing is no slot";
    EXPECT_EQ(slurpFile(documents() + "/Data1.txt"), golden("strokes.txt")) << "stored as it was shown";
    EXPECT_NE(errors.find("Not imported: holiday.png"), std::string::npos) << errors;
    EXPECT_TRUE(inboxEntries().empty()) << "the Inbox is emptied of what was answered";
}

// Discard removes the Inbox copy; a file whose card was never answered
// waits in the Inbox and is offered at the next start.
TEST_F(IncomingFilesProgram, DiscardedFilesGoAndUnansweredOnesComeBack)
{
    const std::string discarded = home.file("discarded"), kept = home.file("kept");
    auto first = launch({ put("not this one.qila", drawing()) },
                        "wait\n" + kTurn + kDiscard + kTurn + "mark " + discarded + "\nquit\n");
    ASSERT_TRUE(waitFor(discarded, *first));
    finish(*first);
    EXPECT_TRUE(inboxEntries().empty());
    EXPECT_FALSE(hasSlot(0));

    auto second = launch({ put("later.qila", drawing()) }, "wait\nquit\n");
    finish(*second);
    EXPECT_EQ(inboxEntries(), std::vector<std::string> { "later.qila" }) << "unanswered: kept for the next start";

    auto third = launch({}, "wait\n" + kTurn + kAdd + kTurn + "mark " + kept + "\nquit\n");
    ASSERT_TRUE(waitFor(kept, *third));
    finish(*third);
    EXPECT_TRUE(hasSlot(0)) << "offered again and added";
    EXPECT_TRUE(inboxEntries().empty());
}

// A drawing left from a run that ended abruptly is offered back at start;
// a file received at the same time waits until that offer is answered (one
// thing on screen at a time), and a pipe where the drawing's thumbnail
// belongs blocks nothing.
TEST_F(IncomingFilesProgram, TheRecoveryOfferComesFirstAndTheCardAfterIt)
{
    std::ofstream(documents() + "/currentData.txt") << golden("strokes.txt");
    std::ofstream(documents() + "/currentGroupData.txt") << golden("group_plane.txt");
    ASSERT_EQ(::mkfifo((documents() + "/Thmb.png").c_str(), 0600), 0);
    const std::string offered = home.file("offered"), done = home.file("done");
    auto program = launch({ put("meanwhile.qila", drawing()) },
                          "offer\n" + offerPause(1.8) + kDiscard + offerPause(0.5) + "mark " + offered + "\n"
                              + offerPause(1.5) + "answer no\n" + kTurn + kAdd + kTurn + "mark " + done + "\nquit\n");
    ASSERT_TRUE(waitFor(offered, *program)) << "the recovery offer opened";
    // A card beside the dialog would have taken that Discard (the dialog
    // leaves it uncovered) and nothing would be offered after the answer.
    EXPECT_FALSE(hasSlot(0));
    EXPECT_EQ(inboxEntries(), std::vector<std::string> { "meanwhile.qila" }) << "no card while the offer is open";
    ASSERT_TRUE(waitFor(done, *program));
    finish(*program);
    EXPECT_TRUE(hasSlot(0)) << "the card came once the offer was answered";
    EXPECT_TRUE(inboxEntries().empty());
}

// A second start hands its file to the first, even while the first is still
// starting; a second start without files brings the running window forward.
TEST_F(IncomingFilesProgram, SecondStartsHandOverWhateverTheirTiming)
{
    const std::string ready = home.file("ready");
    // The first runs until the test ends it.
    auto first = launch({}, "wait\nmark " + ready + "\n");
    // As soon as the first holds its lock, long before its window is built.
    ASSERT_TRUE(waitFor(documents() + "/rodozidi.lock", *first, 20));
    auto early = launch({ put("early.qila", drawing()) });
    const std::string earlyErrors = finish(*early);
    EXPECT_EQ(early->exitCode(), 0) << "handed over, not refused";
    EXPECT_NE(earlyErrors.find("running already"), std::string::npos) << earlyErrors;
    ASSERT_TRUE(waitFor(ready, *first));
    auto empty = launch({});
    const std::string emptyErrors = finish(*empty);
    EXPECT_EQ(empty->exitCode(), 0);
    EXPECT_NE(emptyErrors.find("comes to the front"), std::string::npos) << emptyErrors;
    first->terminate();
    finish(*first);
    EXPECT_EQ(inboxEntries(), std::vector<std::string> { "early.qila" }) << "the early file reached the first program";
}

// A quit while a long recovered drawing is still being replayed ends the
// program cleanly, and the drawing's journal stays whole.
TEST_F(IncomingFilesProgram, AQuitDuringAReplayKeepsTheDrawing)
{
    const std::string strokes = golden("strokes.txt");
    const std::string body = strokes.substr(strokes.find('\n') + 1);
    std::string journal = strokes.substr(0, strokes.find('\n') + 1);
    for (int i = 0; i < 400; ++i)
        journal += body;
    std::ofstream(documents() + "/currentData.txt") << journal;
    std::ofstream(documents() + "/currentGroupData.txt") << golden("group_plane.txt");
    auto count = [](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = text.find("strokeData!"); at != std::string::npos; at = text.find("strokeData!", at + 1))
            ++n;
        return n;
    };
    auto program = launch({}, "offer\nanswer yes\nquit\n");
    finish(*program);
    EXPECT_EQ(count(slurpFile(documents() + "/currentData.txt")), count(journal));
}

// A desktop session that ends sends SIGTERM: the program saves and leaves
// as when its window is closed, and the next start finds no crash.
TEST_F(IncomingFilesProgram, TerminationIsAClose)
{
    const std::string drawn = home.file("drawn");
    auto program = launch({}, "wait\ndrag 300 300 420 360 8\nwait\nmark " + drawn + "\n");
    ASSERT_TRUE(waitFor(drawn, *program));
    program->terminate();
    finish(*program);
    const std::string settings = slurpFile(home.path() + "/config/rodozidi.ini");
    EXPECT_EQ(settings.find("CrashDetector"), std::string::npos) << settings;
    EXPECT_NE(slurpFile(documents() + "/currentData.txt").find("strokeData!"), std::string::npos);
}

} // namespace
} // namespace rodozidi::test
