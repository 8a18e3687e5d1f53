// The book in the running program, as a person reaches it: the tablet's
// home button in the tool column and the phone's book button open it; Next,
// a swipe and the Math button work on it; its Home button closes it.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace rodozidi::test {
namespace {

namespace fs = std::filesystem;

using Control = std::map<std::string, std::string>;

std::string slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BookProgram {
public:
    BookProgram(const std::string& name, bool phone)
    {
        m_home = (fs::path(RODOZIDI_TEST_BUNDLE).parent_path() / "book-program" / name).string();
        fs::remove_all(m_home);
        fs::create_directories(m_home);
        m_script = m_home + "/script.txt";
        std::ofstream(m_script) << "follow\nwait\nsettle\n";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("RODOZIDI_HOME", QString::fromStdString(m_home));
        env.insert("RODOZIDI_SCRIPT", QString::fromStdString(m_script));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("EGL_PLATFORM", "surfaceless");
        env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
        // English pages and texts whatever the machine's language.
        env.insert("LANG", "en_GB.UTF-8");
        env.insert("LANGUAGE", "en");
        env.remove("RODOZIDI_LANGUAGE");
        m_process.setProcessEnvironment(env);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QString::fromStdString(m_home + "/log.txt"));
        QStringList arguments;
        if (phone)
            arguments << "--phone";
        m_process.start(QStringLiteral(RODOZIDI_PROGRAM), arguments);
        EXPECT_TRUE(m_process.waitForStarted(20000));
    }
    ~BookProgram()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        std::ofstream(m_script, std::ios::app) << "quit\n";
        if (!m_process.waitForFinished(20000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Appends the commands and waits until the program has run them.
    bool run(const std::string& commands)
    {
        const std::string mark = m_home + "/mark-" + std::to_string(++m_marks);
        std::ofstream(m_script, std::ios::app) << commands << "\nmark " << mark << "\n";
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (std::chrono::steady_clock::now() < end) {
            if (fs::exists(mark))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForFinished(25);
        }
        return false;
    }

    std::vector<Control> controls()
    {
        const std::string file = m_home + "/controls-" + std::to_string(m_marks) + ".txt";
        if (!run("controls " + file))
            return {};
        std::vector<Control> all;
        std::istringstream lines(slurp(file));
        for (std::string line; std::getline(lines, line);) {
            Control c;
            std::istringstream fields(line);
            for (std::string field; std::getline(fields, field, '\t');)
                if (const auto eq = field.find('='); eq != std::string::npos)
                    c[field.substr(0, eq)] = field.substr(eq + 1);
            all.push_back(c);
        }
        return all;
    }

    // Taps the enabled control showing `label` and lets the screen settle.
    bool tap(const std::string& label)
    {
        for (const Control& c : controls())
            if (reachable(c, label) && c.at("enabled") == "1") {
                std::string at = c.at("tap");
                at[at.find(',')] = ' ';
                return run("tap " + at + "\nsettle");
            }
        ADD_FAILURE() << "no control shows " << label;
        return false;
    }

    // A control showing `label` that a tap reaches.
    bool shows(const std::string& label)
    {
        for (const Control& c : controls())
            if (reachable(c, label))
                return true;
        return false;
    }

    QImage screenshot(const std::string& name)
    {
        const auto dir = fs::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "book";
        fs::create_directories(dir);
        const std::string file = (dir / name).string();
        fs::remove(file);
        if (!run("screenshot " + file))
            return {};
        return QImage(QString::fromStdString(file));
    }

private:
    static bool reachable(const Control& c, const std::string& label)
    {
        return c.count("label") && c.at("label") == label && c.count("tap") && c.at("tap") != "-" && c.count("enabled");
    }

    QProcess m_process;
    std::string m_home, m_script;
    int m_marks { 0 };
};

// Share of pixels in a rectangle given in fractions of the picture that
// have the headline's warm colour.
double warmShare(const QImage& image, double x0, double y0, double x1, double y1)
{
    int warm = 0, all = 0;
    for (int y = int(y0 * image.height()); y < int(y1 * image.height()); ++y)
        for (int x = int(x0 * image.width()); x < int(x1 * image.width()); ++x) {
            const QColor c = image.pixelColor(x, y);
            warm += c.red() > 150 && c.red() > c.blue() + 40 && c.green() > c.blue() + 20;
            ++all;
        }
    return all ? double(warm) / all : 0;
}

bool sameRegion(const QImage& a, const QImage& b, double x0, double y0, double x1, double y1)
{
    if (a.size() != b.size())
        return false;
    for (int y = int(y0 * a.height()); y < int(y1 * a.height()); ++y)
        for (int x = int(x0 * a.width()); x < int(x1 * a.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

TEST(BookInTheProgram, TabletOpensTurnsSwipesAndCloses)
{
    BookProgram program("tablet", false);
    ASSERT_TRUE(program.tap("Pro.png")) << "the tool column holds the book's button";
    ASSERT_TRUE(program.tap("Home.png"));
    const QImage first = program.screenshot("program-tablet-page0.png");
    ASSERT_FALSE(first.isNull());
    EXPECT_GT(warmShare(first, 0.01, 0.04, 0.5, 0.1), 0.05) << "the first page's headline";
    ASSERT_TRUE(program.shows("Next.png"));

    ASSERT_TRUE(program.tap("Next.png"));
    const QImage second = program.screenshot("program-tablet-page1.png");
    EXPECT_FALSE(sameRegion(first, second, 0.01, 0.03, 0.5, 0.12)) << "another headline";
    EXPECT_GT(warmShare(second, 0.01, 0.04, 0.5, 0.1), 0.02);

    // A quick swipe to the left over the text turns forward.
    ASSERT_TRUE(program.run("drag 420 400 120 400 4\nsettle"));
    const QImage third = program.screenshot("program-tablet-page2.png");
    EXPECT_FALSE(sameRegion(second, third, 0.01, 0.03, 0.5, 0.12)) << "the swipe turned the page";

    // The symmetry finder: another tile, a tap on a centre, a swipe along a glide axis.
    ASSERT_TRUE(program.tap("Next.png"));
    const QImage finder = program.screenshot("program-tablet-page3.png");
    ASSERT_TRUE(program.run("tap 866 560\nsettle"));
    const QImage tile4 = program.screenshot("program-tablet-page3-tile4.png");
    EXPECT_FALSE(sameRegion(finder, tile4, 0.55, 0.07, 0.97, 0.63)) << "the fourth tile";
    ASSERT_TRUE(program.run("tap 626 123\npause 0.9"));
    const QImage turning = program.screenshot("program-tablet-page3-turn.png");
    EXPECT_FALSE(sameRegion(tile4, turning, 0.55, 0.07, 0.97, 0.63)) << "the copy turns";
    ASSERT_TRUE(program.run("pause 2.4\ndrag 580 312 980 312 6\npause 0.9"));
    const QImage glide = program.screenshot("program-tablet-page3-glide.png");
    EXPECT_FALSE(sameRegion(tile4, glide, 0.55, 0.07, 0.97, 0.63)) << "the copy slides along the axis";

    ASSERT_TRUE(program.tap("ProMath.png")) << "the part switch";
    const QImage pro = program.screenshot("program-tablet-page11.png");
    EXPECT_GT(warmShare(pro, 0.01, 0.04, 0.5, 0.1), 0.02);
    ASSERT_TRUE(program.shows("ProMath2.png"));

    // The colour symmetry pages: a picture button and a tap on a centre on the first, the second's buttons.
    ASSERT_TRUE(program.tap("Next.png"));
    const QImage colours = program.screenshot("program-tablet-page12.png");
    ASSERT_TRUE(program.run("tap 682 560\nsettle\ntap 925 210\npause 0.8"));
    const QImage squares = program.screenshot("program-tablet-page12-turn.png");
    EXPECT_FALSE(sameRegion(colours, squares, 0.55, 0.07, 0.97, 0.63)) << "another picture, turning";
    ASSERT_TRUE(program.tap("Next.png"));
    const QImage page13 = program.screenshot("program-tablet-page13.png");
    ASSERT_TRUE(program.run("tap 866 560\nsettle"));
    const QImage wide = program.screenshot("program-tablet-page13-wide.png");
    EXPECT_FALSE(sameRegion(page13, wide, 0.55, 0.07, 0.97, 0.63)) << "the wide picture";
    ASSERT_TRUE(program.tap("Back.png"));
    ASSERT_TRUE(program.tap("Back.png"));

    // The book's own Home button lies over the tool column's.
    ASSERT_TRUE(program.tap("Home.png"));
    EXPECT_FALSE(program.shows("Next.png")) << "the book is closed";
    const QImage closed = program.screenshot("program-tablet-closed.png");
    EXPECT_LT(warmShare(closed, 0.01, 0.04, 0.5, 0.1), 0.01);

    // Opened again, it shows the page it was closed on.
    ASSERT_TRUE(program.tap("Home.png"));
    const QImage again = program.screenshot("program-tablet-again.png");
    EXPECT_TRUE(sameRegion(pro, again, 0.01, 0.03, 0.5, 0.12));
}

TEST(BookInTheProgram, PhoneOpensTurnsFlipsAndCloses)
{
    BookProgram program("phone", true);
    ASSERT_TRUE(program.tap("BookButton.png"));
    const QImage first = program.screenshot("program-phone-page0.png");
    ASSERT_FALSE(first.isNull());
    EXPECT_GT(warmShare(first, 0, 0.005, 1, 0.05), 0.03) << "the first page's headline";

    ASSERT_TRUE(program.tap("NextSM.png"));
    const QImage second = program.screenshot("program-phone-page1.png");
    EXPECT_FALSE(sameRegion(first, second, 0, 0.005, 1, 0.05));

    ASSERT_TRUE(program.tap("BackSM.png"));
    ASSERT_TRUE(program.tap("MathButton.png"));
    const QImage demo = program.screenshot("program-phone-page0-demo.png");
    EXPECT_GT(warmShare(demo, 0.05, 0.1, 0.95, 0.6), 0.05) << "the wallpaper's rosettes";

    // The symmetry finder's demo side: another tile, then a tap on a centre.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(program.tap("NextSM.png"));
    ASSERT_TRUE(program.tap("MathButton.png"));
    const QImage finder = program.screenshot("program-phone-page3-demo.png");
    ASSERT_TRUE(program.run("tap 286 375\nsettle"));
    const QImage tile5 = program.screenshot("program-phone-page3-tile5.png");
    EXPECT_FALSE(sameRegion(finder, tile5, 0.05, 0.12, 0.95, 0.45)) << "the fifth tile";
    ASSERT_TRUE(program.run("tap 150 170\npause 0.9"));
    program.screenshot("program-phone-page3-turn.png");

    // The colour symmetry pages' demo sides.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(program.tap("NextSM.png"));
    ASSERT_TRUE(program.tap("MathButton.png"));
    const QImage colours = program.screenshot("program-phone-page9-demo.png");
    ASSERT_TRUE(program.run("tap 222 375\nsettle"));
    const QImage other = program.screenshot("program-phone-page9-other.png");
    EXPECT_FALSE(sameRegion(colours, other, 0.05, 0.12, 0.95, 0.45)) << "another coloured picture";
    ASSERT_TRUE(program.tap("NextSM.png"));
    ASSERT_TRUE(program.tap("MathButton.png"));
    program.screenshot("program-phone-page10-demo.png");

    ASSERT_TRUE(program.tap("Home2.png"));
    EXPECT_FALSE(program.shows("NextSM.png")) << "the book is closed";
    program.screenshot("program-phone-closed.png");
}

} // namespace
} // namespace rodozidi::test
