// rodozidi: a symmetry drawing program.
#include "app/AppLauncher.h"
#include "app/IncomingDocuments.h"
#include "app/InstanceLock.h"
#include "app/LauncherScript.h"
#include "app/TerminationSignal.h"
#include "platform/Paths.h"
#include "platform/QtMessages.h"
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
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("Usage: rodozidi [--phone] [FILE...]\n"
                        "Draws with symmetry; FILEs (.qila drawings, PNG pictures that carry one) are\n"
                        "offered for the gallery, by the running rodozidi if there is one.\n\n"
                        "  --phone     the phone layout instead of the tablet's\n"
                        "  --version   print the version and exit\n"
                        "  --help      print this help and exit\n\n"
                        "Drawings are kept in ~/.local/share/rodozidi/Documents, settings in\n"
                        "~/.config/rodozidi, saved pictures go to your Pictures folder; with\n"
                        "RODOZIDI_HOME set, all three are kept under that folder instead.\n");
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("rodozidi %s\n", RODOZIDI_VERSION);
            return 0;
        }
    }
    // Qt's notices (the platform plugin's among them) stay off the terminal unless RODOZIDI_LOG=debug.
    rodozidi::routeQtMessagesToLog();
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
    // The desktop matches the window to the installed launcher and its icon.
    QGuiApplication::setDesktopFileName("rodozidi");
    // A second program on the same documents would write the same journal.
    const rodozidi::InstanceLock lock(rodozidi::Paths::documentsFolder());
    const std::string channel = rodozidi::IncomingDocuments::channelName(rodozidi::Paths::documentsFolder());
    if (!lock.acquired()) {
        // The running program takes this launch's documents (or comes to the
        // front), however early in its start this launch comes.
        if (rodozidi::InstanceChannel::handOver(paths, channel)) {
            std::fprintf(stderr, paths.empty() ? "rodozidi is running already; its window comes to the front.\n"
                                               : "rodozidi is running already; it offers the files given.\n");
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
    // A session's end closes the program as its window's close does.
    const rodozidi::TerminationSignal termination([&launcher] {
        launcher.windowClosed();
        QGuiApplication::quit();
    });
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
