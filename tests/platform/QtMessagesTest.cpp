// Qt's own messages stay off the terminal unless the debug log is on: an
// image plugin's complaint is no business of the person drawing.
#include "platform/QtMessages.h"
#include "platform/core/Log.h"

#include <QImageReader>
#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rodozidi;

namespace {

Q_LOGGING_CATEGORY(imageIo, "qt.gui.imageio")

struct RestoreLog {
    ~RestoreLog()
    {
        setLogSink(nullptr);
        setLogThreshold(LogLevel::Warning);
    }
};

} // namespace

TEST(QtMessages, QtWarningsAreQuietUnlessTheLogIsDebug)
{
    RestoreLog restore;
    routeQtMessagesToLog();
    routeQtMessagesToLog();
    setLogThreshold(LogLevel::Warning);
    testing::internal::CaptureStderr();
    qWarning("a warning from Qt");
    qCritical("a critical message from Qt");
    // An image plugin's own category, as a damaged picture makes it speak.
    QImageReader reader(QStringLiteral("/nonexistent/picture.png"));
    EXPECT_TRUE(reader.read().isNull());
    qCWarning(imageIo, "libpng warning: iCCP: known incorrect sRGB profile");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // The messages are still there for whoever asks for the debug log.
    setLogThreshold(LogLevel::Debug);
    testing::internal::CaptureStderr();
    qWarning("a warning from Qt");
    qCWarning(imageIo, "libpng warning: iCCP: known incorrect sRGB profile");
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("a warning from Qt"), std::string::npos) << shown;
    EXPECT_NE(shown.find("qt.gui.imageio: libpng warning"), std::string::npos) << shown;

    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    setLogThreshold(LogLevel::Warning);
    qWarning("a warning from Qt");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("a warning from Qt"), std::string::npos) << lines[0];
}
