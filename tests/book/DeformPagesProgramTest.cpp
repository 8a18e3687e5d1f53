// The squeeze, surviving-symmetries and deformation pages in the running
// program, as a person reaches them on the tablet: Home in the tool column
// opens the book, Next turns to the pages, and their buttons, sliders and
// demos answer taps and drags. The three pages stand only in the tablet
// book, so the phone has no way to them.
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

namespace rodozidi::test::deformprogram {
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

class DeformBookProgram {
public:
    DeformBookProgram(const std::string& name, bool phone)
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
    ~DeformBookProgram()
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


// Pixels that differ between two pictures in a rectangle given in canvas
// points (1024 x 768), as a share of the rectangle.
double changed(const QImage& a, const QImage& b, double x0, double y0, double x1, double y1)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    const double sx = a.width() / 1024.0, sy = a.height() / 768.0;
    int differ = 0, all = 0;
    for (int y = int(y0 * sy); y < int(y1 * sy); y += 2)
        for (int x = int(x0 * sx); x < int(x1 * sx); x += 2) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            differ += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 60;
            ++all;
        }
    return all ? double(differ) / all : 0;
}

// Window points of a canvas point, from the frame of a control whose canvas
// frame is known.
struct Placement {
    double scale { 1 }, dx { 0 }, dy { 0 };
    std::string at(double x, double y) const
    {
        return std::to_string(x * scale + dx) + " " + std::to_string(y * scale + dy);
    }
};

std::optional<Placement> placementFrom(const std::vector<Control>& controls, const std::string& label, double canvasX,
                                       double canvasY, double canvasSide)
{
    for (const Control& c : controls) {
        if (!c.count("label") || c.at("label") != label || !c.count("frame"))
            continue;
        double x = 0, y = 0, w = 0, h = 0;
        std::string f = c.at("frame");
        for (char& ch : f)
            if (ch == ',')
                ch = ' ';
        std::istringstream(f) >> x >> y >> w >> h;
        if (w <= 0)
            continue;
        Placement p;
        p.scale = w / canvasSide;
        p.dx = x - canvasX * p.scale;
        p.dy = y - canvasY * p.scale;
        return p;
    }
    return std::nullopt;
}

TEST(DeformPagesInTheProgram, TabletTurnsToThePagesAndUsesThem)
{
    DeformBookProgram program("deform-pages", false);
    ASSERT_TRUE(program.tap("Pro.png"));
    ASSERT_TRUE(program.tap("Home.png"));
    for (int page = 1; page <= 7; ++page)
        ASSERT_TRUE(program.tap("Next.png")) << page;

    // Squeeze and shear: a motif button, then both sliders.
    const QImage squeeze = program.screenshot("program-tablet-page7a.png");
    ASSERT_FALSE(squeeze.isNull());
    EXPECT_GT(warmShare(squeeze, 0.01, 0.04, 0.4, 0.1), 0.03) << "the headline";
    auto controls = program.controls();
    const auto place = placementFrom(controls, "tag 1", 626, 580, 68);
    ASSERT_TRUE(place) << "the butterfly's button";
    ASSERT_TRUE(program.tap("tag 1"));
    ASSERT_TRUE(program.run("drag " + place->at(650, 530) + " " + place->at(745, 530) + " 6\nsettle"));
    ASSERT_TRUE(program.run("drag " + place->at(900, 530) + " " + place->at(810, 530) + " 6\nsettle"));
    const QImage squeezed = program.screenshot("program-tablet-page7a-used.png");
    EXPECT_GT(changed(squeeze, squeezed, 560, 60, 1000, 490), 0.05) << "a squeezed, sheared butterfly";

    // Surviving symmetries: the shear, then a tap on the mirror icon.
    ASSERT_TRUE(program.tap("Next.png"));
    const QImage survive = program.screenshot("program-tablet-page7.png");
    EXPECT_GT(changed(squeezed, survive, 10, 20, 500, 80), 0.01) << "the next page's headline";
    ASSERT_TRUE(program.tap("tag 5"));
    const QImage sheared = program.screenshot("program-tablet-page7-sheared.png");
    EXPECT_GT(changed(survive, sheared, 560, 50, 1000, 430), 0.05) << "the icons sheared";
    ASSERT_TRUE(program.run("tap " + place->at(550 + 350, 50 + 290) + "\nsettle"));
    const QImage flipped = program.screenshot("program-tablet-page7-mirror.png");
    EXPECT_GT(changed(sheared, flipped, 560 + 250, 250, 1000, 430), 0.05) << "the mirror's overlay flipped beside its base";

    // Deformation: a drag stretches the wallpaper, a button brings another tile.
    ASSERT_TRUE(program.tap("Next.png"));
    const QImage deform = program.screenshot("program-tablet-page8.png");
    ASSERT_TRUE(program.run("drag " + place->at(700, 300) + " " + place->at(800, 250) + " 8\nsettle"));
    const QImage dragged = program.screenshot("program-tablet-page8-dragged.png");
    EXPECT_GT(changed(deform, dragged, 560, 60, 1000, 490), 0.05) << "the stretched wallpaper";
    ASSERT_TRUE(program.tap("tag 5"));
    const QImage other = program.screenshot("program-tablet-page8-tile6.png");
    EXPECT_GT(changed(dragged, other, 560, 60, 1000, 490), 0.05) << "another tile";
}

} // namespace
} // namespace rodozidi::test::deformprogram
