// `cmake --install` into a scratch prefix: the launcher, the MIME type of
// .qila files and the icons land where a desktop looks for them, the desktop
// tools accept them, and the installed program finds its bundle.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

const std::vector<int> kIconSizes { 16, 22, 24, 32, 48, 64, 128, 256, 512 };

struct ToolRun {
    int exitCode = -1;
    std::string output;
};

ToolRun run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(20000) || !p.waitForFinished(180000))
        return { -1, "did not run: " + program.toStdString() };
    return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAll().toStdString() };
}

std::string readText(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The value of "Key=" in a desktop entry.
std::string entryValue(const std::string& entry, const std::string& key)
{
    std::istringstream lines(entry);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(key + "="))
            return line.substr(key.size() + 1);
    return {};
}

class DesktopInstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        prefix = fs::path(scratch.path().toStdString()) / "prefix";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DESTDIR");
        const ToolRun install = run(QStringLiteral(RODOZIDI_CMAKE),
                                { "--install", RODOZIDI_BUILD_DIR, "--prefix", QString::fromStdString(prefix.string()) },
                                env);
        ASSERT_EQ(install.exitCode, 0) << install.output;
    }

    fs::path share() const { return prefix / "share"; }

    // Runs the program at `program` on a script that waits for the main
    // screen and takes its picture; the picture, or a null image.
    QImage mainScreenOf(const QString& program, const std::string& name)
    {
        const fs::path home = fs::path(scratch.path().toStdString()) / ("home-" + name);
        fs::create_directories(home);
        const fs::path shot = home / "screen.png";
        std::ofstream(home / "script.txt") << "wait\nscreenshot " << shot.string() << "\nquit\n";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The tests' bundle must not stand in for the installed one.
        env.remove("RODOZIDI_BUNDLE");
        env.insert("RODOZIDI_HOME", QString::fromStdString(home.string()));
        env.insert("RODOZIDI_SCRIPT", QString::fromStdString((home / "script.txt").string()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("EGL_PLATFORM", "surfaceless");
        env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
        const ToolRun r = run(program, {}, env);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return QImage(QString::fromStdString(shot.string()));
    }

    QTemporaryDir scratch;
    fs::path prefix;
};

TEST_F(DesktopInstallTest, LaysOutTheProgramTheLauncherTheMimeTypeAndTheIcons)
{
    const fs::path appDir = prefix / RODOZIDI_APPDIR;
    const std::vector<fs::path> files {
        appDir / "rodozidi",
        appDir / "resources" / "desktop" / "rodozidi.svg",
        share() / "applications" / "rodozidi.desktop",
        share() / "mime" / "packages" / "rodozidi-qila.xml",
        share() / "icons" / "hicolor" / "scalable" / "apps" / "rodozidi.svg",
    };
    for (const fs::path& f : files)
        EXPECT_TRUE(fs::is_regular_file(f)) << f;
    // The build's stamps are not part of the bundle.
    for (const auto& e : fs::recursive_directory_iterator(appDir / "resources"))
        EXPECT_FALSE(e.path().filename().string().ends_with(".stamp")) << e.path();

    // The command on the PATH is a link to the program beside its bundle.
    const fs::path command = prefix / "bin" / "rodozidi";
    ASSERT_TRUE(fs::is_symlink(command));
    EXPECT_TRUE(fs::equivalent(command, appDir / "rodozidi"));
    EXPECT_TRUE(fs::is_directory(fs::canonical(command).parent_path() / "resources"));

    for (int n : kIconSizes) {
        SCOPED_TRACE(n);
        const fs::path file = share() / "icons" / "hicolor" / (std::to_string(n) + "x" + std::to_string(n)) / "apps" / "rodozidi.png";
        const QImage icon(QString::fromStdString(file.string()));
        ASSERT_FALSE(icon.isNull()) << file;
        EXPECT_EQ(icon.size(), QSize(n, n));
        // A round tile: opaque in the middle, clear in the corners.
        EXPECT_EQ(qAlpha(icon.pixel(n / 2, n / 2)), 255);
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    }

    // The entry names what was installed, the command by its full path (a
    // desktop session's PATH need not hold the prefix's bin folder).
    const std::string entry = readText(share() / "applications" / "rodozidi.desktop");
    EXPECT_EQ(entryValue(entry, "Exec"), command.string() + " %F");
    EXPECT_EQ(entryValue(entry, "Icon"), "rodozidi");
    EXPECT_EQ(entryValue(entry, "Name"), "rodozidi") << "the name the program calls itself";
    EXPECT_NE(entryValue(entry, "MimeType").find("application/x-rodozidi-qila;"), std::string::npos);
}

TEST_F(DesktopInstallTest, DesktopToolsAcceptTheEntryAndTheMimeType)
{
    const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    const QString updateMime = QStandardPaths::findExecutable("update-mime-database");
    if (validate.isEmpty() || xmllint.isEmpty() || updateMime.isEmpty())
        GTEST_SKIP() << "desktop-file-utils, libxml2-utils or shared-mime-info is not installed";

    const ToolRun entry = run(validate, { QString::fromStdString((share() / "applications" / "rodozidi.desktop").string()) });
    EXPECT_EQ(entry.exitCode, 0) << entry.output;
    // Hints too: every line desktop-file-validate prints is a fault.
    EXPECT_EQ(entry.output, "");

    const QString mimeFile = QString::fromStdString((share() / "mime" / "packages" / "rodozidi-qila.xml").string());
    const ToolRun form = run(xmllint, { "--noout", "--relaxng", RODOZIDI_MIME_SCHEMA, mimeFile });
    EXPECT_EQ(form.exitCode, 0) << form.output;

    // The install refreshed the MIME database of the prefix: .qila files
    // and texts that begin with the exchange header are ours.
    const std::string globs = readText(share() / "mime" / "globs2");
    EXPECT_NE(globs.find("application/x-rodozidi-qila:*.qila"), std::string::npos) << globs;
    EXPECT_TRUE(fs::is_regular_file(share() / "mime" / "application" / "x-rodozidi-qila.xml"));
    if (!QStandardPaths::findExecutable("update-desktop-database").isEmpty()) {
        const std::string cache = readText(share() / "applications" / "mimeinfo.cache");
        EXPECT_NE(cache.find("application/x-rodozidi-qila=rodozidi.desktop;"), std::string::npos) << cache;
    }
}

TEST_F(DesktopInstallTest, TheInstalledCommandAnswersHelpAndVersion)
{
    const QString command = QString::fromStdString((prefix / "bin" / "rodozidi").string());
    const ToolRun help = run(command, { "--help" });
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : { "--phone", "--version", "--help", "RODOZIDI_HOME" })
        EXPECT_NE(help.output.find(option), std::string::npos) << option << " in\n" << help.output;
    const ToolRun version = run(command, { "--version" });
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.output.starts_with("rodozidi ")) << version.output;
}

TEST_F(DesktopInstallTest, TheInstalledProgramShowsTheSameMainScreenAsTheBuiltOne)
{
    const QImage built = mainScreenOf(QStringLiteral(RODOZIDI_PROGRAM), "built");
    const QImage installed = mainScreenOf(QString::fromStdString((prefix / "bin" / "rodozidi").string()), "installed");
    ASSERT_FALSE(built.isNull());
    ASSERT_FALSE(installed.isNull());
    ASSERT_EQ(installed.size(), built.size());
    // Without its bundle the program draws no button pictures; with it, the
    // two screens agree.
    long differing = 0;
    for (int y = 0; y < built.height(); ++y)
        for (int x = 0; x < built.width(); ++x)
            differing += built.pixel(x, y) != installed.pixel(x, y);
    EXPECT_LT(differing, static_cast<long>(built.width()) * built.height() / 200);
}

} // namespace
