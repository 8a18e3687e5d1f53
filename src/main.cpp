// rodozidi: a symmetry drawing program.
#include "app/AppLauncher.h"
#include "app/IncomingDocuments.h"
#include "app/InstanceLock.h"
#include "app/LauncherScript.h"
#include "platform/Paths.h"
#include "platform/RunLoopDriver.h"
#include "platform/Window.h"
#include "export/InstanceChannel.h"

#include <QGuiApplication>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Before Qt starts, so that it answers without a display.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("rodozidi %s\n", RODOZIDI_VERSION);
            return 0;
        }
    // Qt takes its own options (-platform, -qwindowgeometry, ...) out of
    // the arguments; what remains is ours.
    QGuiApplication app(argc, argv);
    std::vector<std::string> arguments;
    for (const QString& a : QCoreApplication::arguments())
        arguments.push_back(a.toStdString());
    const auto commandLine = rodozidi::AppLauncher::readCommandLine(arguments);
    const bool phone = commandLine.phone;
    const std::vector<std::string>& paths = commandLine.documents;
    QGuiApplication::setApplicationName("rodozidi");
    // A second program on the same documents would write the same journal.
    const rodozidi::InstanceLock lock(rodozidi::Paths::documentsFolder());
    const std::string channel = rodozidi::IncomingDocuments::channelName(rodozidi::Paths::documentsFolder());
    if (!lock.acquired()) {
        // The running program takes this launch's documents.
        if (rodozidi::InstanceChannel::sendToRunning(paths, channel)) {
            std::fprintf(stderr, "rodozidi is running already; it opens what was given.\n");
            return 0;
        }
        std::fprintf(stderr, "%s\n", lock.refusal().c_str());
        return 3;
    }
    rodozidi::RunLoopDriver driver;
    const auto layout = phone ? rodozidi::AppLauncher::Layout::Phone : rodozidi::AppLauncher::Layout::Tablet;
    const rodozidi::Size canvas = rodozidi::AppLauncher::canvasFor(layout);
    rodozidi::AppLauncher launcher(layout, rodozidi::AppLauncher::Shell::MainScreen, canvas);
    launcher.connectLifecycle();
    if (rodozidi::IncomingDocuments* incoming = launcher.incoming()) {
        incoming->listen(channel);
        incoming->receivePaths(paths);
    }
    launcher.window().show();
    if (QWindow* window = launcher.window().qwindow()) {
        window->setTitle(QStringLiteral("rodozidi"));
        // Half the canvas: buttons stay big enough to hit.
        window->setMinimumSize(QSize(static_cast<int>(canvas.width / 2), static_cast<int>(canvas.height / 2)));
    }
    // Tests run the program as a process and drive it by a script.
    const auto script = rodozidi::LauncherScript::fromEnvironment(launcher);
    if (script)
        script->start();
    return app.exec();
}
