// Big and slow input through the running program: a gallery of huge
// thumbnails, a gallery of thousands of slots scrolled, a long drawing
// brought back with Yes, a slot too large to open, and senders that trickle
// bytes into the channel before a launch with a file. The script's latency
// probe gives the main loop's longest step while each happens; a person
// notices a step of 100 ms, these fail at a second (the machine may be
// loaded; the faults were steps of 1 to 75 s). The program's peak memory
// is read from /proc while it runs.
#include "ProgramProcess.h"
#include "app/IncomingDocuments.h"
#include "export/InstanceChannel.h"
#include "support/DocumentFakes.h"
#include "support/PlatformTestSupport.h"
#include "support/ScriptedProgram.h"
#include "support/SlowSender.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLocalSocket>
#include <QProcess>

#include <map>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace rodozidi::test {
namespace {

namespace fs = std::filesystem;

constexpr double kFreezeMs = 1000;

std::string slurpText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string goldenText(const std::string& name)
{
    return slurpText(std::string(RODOZIDI_TEST_SOURCE_DIR) + "/tests/paint/document/golden/" + name);
}

// A stroke text of at least `strokes` strokes from the golden drawing's.
// With `samples`, each stroke is the golden drawing's first, drawn on for
// that many samples more (a drawing of long strokes, as people draw).
std::string longDrawing(std::size_t strokes, int samples = 0)
{
    const std::string golden = goldenText("strokes.txt");
    const std::size_t firstLine = golden.find('\n') + 1;
    std::string body = golden.substr(firstLine);
    if (samples > 0) {
        const std::size_t from = body.find("strokeData!");
        std::string stroke = "Stroke!0\n" + body.substr(from, body.find('\n', from) - from);
        for (int i = 0; i < samples; ++i)
            stroke += "&NSPoint: {" + std::to_string(300 + i * 3) + ", " + std::to_string(200 + (i * 7) % 300) + "}&50&120&0";
        body = stroke + "\n";
    }
    std::size_t perBody = 0;
    for (std::size_t at = body.find("strokeData!"); at != std::string::npos; at = body.find("strokeData!", at + 1))
        ++perBody;
    std::string text = golden.substr(0, firstLine);
    text.reserve(firstLine + body.size() * (strokes / perBody + 1));
    for (std::size_t n = 0; n < strokes; n += perBody)
        text += body;
    return text;
}

// The field of a report line "key value".
double reportValue(const std::string& file, const std::string& key)
{
    std::istringstream in(slurpText(file));
    std::string k;
    double v = 0;
    while (in >> k >> v)
        if (k == key)
            return v;
    return -1;
}

// The process's peak resident memory in MB, from /proc while it runs.
double peakMB(const QProcess& process)
{
    std::istringstream in(slurpText("/proc/" + std::to_string(process.processId()) + "/status"));
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("VmHWM:"))
            return std::stod(line.substr(6)) / 1024;
    }
    return -1;
}

// The fields of the first control of a class (and label) in a `controls` listing.
std::optional<std::map<std::string, std::string>> control(const std::string& controls, const std::string& cls,
                                                          const std::string& label = {})
{
    std::istringstream in(controls);
    for (std::string line; std::getline(in, line);) {
        auto fields = controlFields(line);
        if (fields["class"] == cls && (label.empty() || fields["label"] == label))
            return fields;
    }
    return std::nullopt;
}

// The numbers of a field "a,b,...".
std::vector<double> numbers(const std::string& field)
{
    std::vector<double> out;
    std::istringstream in(field);
    for (std::string part; std::getline(in, part, ',');)
        out.push_back(std::stod(part));
    return out;
}

std::optional<std::pair<double, double>> tapPoint(const std::string& controls, const std::string& cls,
                                                  const std::string& label = {})
{
    const auto fields = control(controls, cls, label);
    if (!fields || !fields->count("tap"))
        return std::nullopt;
    const auto tap = numbers(fields->at("tap"));
    return tap.size() == 2 ? std::optional(std::pair { tap[0], tap[1] }) : std::nullopt;
}

// The program on a script it follows: each step's lines are appended and
// waited for by a mark.
class FollowedProgram {
public:
    FollowedProgram(const std::string& home, const std::string& script, const QStringList& arguments = {})
        : m_home(home)
        , m_script(home + "/script.txt")
    {
        m_process = startProgram(home, arguments, script + "follow\n", m_script);
    }
    ~FollowedProgram() { quitScripted(*m_process, m_script); }
    // Appends the lines and waits until they have run.
    bool run(const std::string& lines, double seconds = 120)
    {
        return runScripted(*m_process, m_script, m_home + "/mark-" + std::to_string(++m_marks), lines, seconds);
    }
    std::string controls()
    {
        const std::string file = m_home + "/controls-" + std::to_string(m_marks + 1) + ".txt";
        return run("controls " + file + "\n") ? slurpText(file) : std::string {};
    }
    QProcess& process() { return *m_process; }
    std::string file(const std::string& name) const { return m_home + "/" + name; }

private:
    std::string m_home;
    std::string m_script;
    std::unique_ptr<QProcess> m_process;
    int m_marks { 0 };
};

class BigInputInTheProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureGuiApp();
        fs::create_directories(documents());
    }
    std::string documents() const { return home.path() + "/Documents"; }
    std::string slotFile(const char* prefix, int n, const char* extension) const
    {
        return documents() + "/" + prefix + std::to_string(n) + extension;
    }
    // Slots 0 to count-1: their files hard links to one picture and one
    // drawing (thousands of slots cost nothing to make).
    void makeSlots(int count, const QImage& thumbnail)
    {
        const std::string picture = home.file("thumbnail.png"), strokes = home.file("strokes.txt"),
                          group = home.file("group.txt");
        ASSERT_TRUE(thumbnail.save(QString::fromStdString(picture), "PNG"));
        std::ofstream(strokes) << goldenText("strokes.txt");
        std::ofstream(group) << goldenText("group_plane.txt");
        for (int n = 0; n < count; ++n) {
            fs::create_hard_link(picture, slotFile("Thmb", n, ".png"));
            fs::create_hard_link(strokes, slotFile("Data", n, ".txt"));
            fs::create_hard_link(group, slotFile("GroupData", n, ".txt"));
        }
    }
    // Opens the gallery through its button on the main screen, with the
    // latency probe running from the tap on.
    bool openGallery(FollowedProgram& program, const std::string& then = {})
    {
        const auto gallery = tapPoint(program.controls(), "Button", "Gallery.png");
        EXPECT_TRUE(gallery) << "the main screen's gallery button";
        if (!gallery)
            return false;
        std::ostringstream lines;
        lines << "latency start\ntap " << gallery->first << " " << gallery->second << "\nsettle\n" << then;
        return program.run(lines.str());
    }
    double latency(FollowedProgram& program)
    {
        const std::string report = program.file("latency-" + std::to_string(++m_reports) + ".txt");
        EXPECT_TRUE(program.run("latency report " + report + "\n"));
        return reportValue(report, "longest_ms");
    }

    DocumentTempFolder home;
    int m_reports { 0 };
};

TEST_F(BigInputInTheProgram, AGalleryOfHugeThumbnailsOpensAtOnce)
{
    QImage huge(8192, 8192, QImage::Format_Grayscale8);
    huge.fill(70);
    makeSlots(25, huge);
    huge = QImage();
    FollowedProgram program(home.path(), "wait\n");
    ASSERT_TRUE(openGallery(program, "pause 1\nscreenshot " + home.file("gallery.png") + "\n"));
    const double longest = latency(program);
    EXPECT_GE(longest, 0) << "the probe reported";
    EXPECT_LT(longest, kFreezeMs) << "the main loop stopped while the gallery opened";
    EXPECT_LT(peakMB(program.process()), 300);
    const QImage shot(QString::fromStdString(home.file("gallery.png")));
    ASSERT_FALSE(shot.isNull());
}

TEST_F(BigInputInTheProgram, AGalleryOfThousandsOfSlotsScrollsAndStaysSmall)
{
    QImage large(4096, 3072, QImage::Format_RGB32);
    large.fill(QColor(40, 120, 200));
    makeSlots(5000, large);
    large = QImage();
    FollowedProgram program(home.path(), "wait\n");
    ASSERT_TRUE(openGallery(program));
    const auto scroller = control(program.controls(), "ScrollView");
    ASSERT_TRUE(scroller) << "the gallery's scroller";
    const auto frame = numbers(scroller->count("frame") ? scroller->at("frame") : std::string {});
    ASSERT_EQ(frame.size(), 4u);
    const double x = frame[0] + frame[2] / 2, bottom = frame[1] + frame[3] - 20;
    std::ostringstream drags;
    drags << "latency start\n";
    for (int i = 0; i < 12; ++i)
        drags << "drag " << x << " " << bottom << " " << x << " " << bottom - 450 << " 3\n";
    drags << "settle\n";
    ASSERT_TRUE(program.run(drags.str()));
    const double longest = latency(program);
    EXPECT_GE(longest, 0);
    EXPECT_LT(longest, kFreezeMs) << "a scroll stopped the main loop";
    EXPECT_LT(peakMB(program.process()), 300);
}

TEST_F(BigInputInTheProgram, YesForALongDrawingKeepsTheWindowAnswering)
{
    const std::string journal = longDrawing(20000, 60);
    std::ofstream(documents() + "/currentData.txt") << journal;
    std::ofstream(documents() + "/currentGroupData.txt") << goldenText("group_plane.txt");
    FollowedProgram program(home.path(), "offer\n");
    ASSERT_TRUE(program.run("latency start\nanswer yes\npause 3\n"));
    const double longest = latency(program);
    EXPECT_GE(longest, 0);
    EXPECT_LT(longest, kFreezeMs) << "the load or the journal's rewrite stopped the main loop";
    program.run("quit\n", 30);
    program.process().waitForFinished(30000);
    const std::string after = slurpText(documents() + "/currentData.txt");
    EXPECT_TRUE(after == journal || after.find("strokeData!") != std::string::npos) << "the drawing stays on disk";
}

TEST_F(BigInputInTheProgram, ASlotTooLargeToOpenIsRefusedWithAMessage)
{
    makeSlots(1, QImage(64, 48, QImage::Format_RGB32));
    // 200 MB of real strokes.
    {
        const std::string drawing = longDrawing(20000);
        fs::remove(slotFile("Data", 0, ".txt"));
        std::ofstream out(slotFile("Data", 0, ".txt"), std::ios::binary);
        out << drawing;
        const std::string body = drawing.substr(drawing.find('\n') + 1);
        for (std::size_t size = drawing.size(); size < (std::size_t { 200 } << 20); size += body.size())
            out << body;
    }
    FollowedProgram program(home.path(), "wait\n");
    ASSERT_TRUE(openGallery(program, "pause 0.5\n"));
    const auto controls = program.controls();
    const auto slot = tapPoint(controls, "SlotButton");
    ASSERT_TRUE(slot) << controls;
    std::ostringstream tap;
    tap << "latency start\ntap " << slot->first << " " << slot->second << "\nsettle\npause 1\ntexts "
        << home.file("texts.txt") << "\nscreenshot " << home.file("refused.png") << "\n";
    ASSERT_TRUE(program.run(tap.str()));
    const double longest = latency(program);
    EXPECT_LT(longest, kFreezeMs) << "reading the slot stopped the main loop";
    EXPECT_NE(slurpText(home.file("texts.txt")).find("This drawing is too large to open"), std::string::npos)
        << slurpText(home.file("texts.txt"));
    EXPECT_LT(peakMB(program.process()), 300);
}

TEST_F(BigInputInTheProgram, SlowSendersDoNotLockOutALaunchWithAFile)
{
    FollowedProgram program(home.path(), "wait\n");
    ASSERT_TRUE(program.run(""));
    const std::string channel = IncomingDocuments::channelName(documents());
    std::atomic<bool> stop { false };
    std::vector<std::future<void>> slow;
    for (int i = 0; i < InstanceChannel::kMaxConnections; ++i) {
        slow.push_back(std::async(std::launch::async, [&] { trickleIntoChannel(channel, stop); }));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string file = home.file("wanted.qila");
    std::ofstream(file) << "Wendelo|" << goldenText("strokes.txt") << "|" << goldenText("group_plane.txt") << "|";
    // A launch that waits less than the 30 s a later launch waits at most.
    auto later = startProgram(home.path(), { QString::fromStdString(file) });
    EXPECT_TRUE(later->waitForFinished(20000)) << "the later launch still waits";
    stop = true;
    EXPECT_EQ(later->exitCode(), 0) << later->readAllStandardError().toStdString();
    EXPECT_TRUE(waitForFile(documents() + "/Inbox/wanted.qila", program.process(), 10)) << "the file reached the program";
    for (auto& s : slow)
        s.wait();
}

} // namespace
} // namespace rodozidi::test
