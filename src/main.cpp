// rodozidi: a symmetry drawing program.
#include "app/AppLauncher.h"
#include "app/LauncherScript.h"
#include "platform/RunLoopDriver.h"
#include "platform/Window.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    bool phone = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("rodozidi %s\n", RODOZIDI_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--phone") == 0)
            phone = true;
    }
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("rodozidi");
    rodozidi::RunLoopDriver driver;
    rodozidi::AppLauncher launcher(phone ? rodozidi::AppLauncher::Layout::Phone : rodozidi::AppLauncher::Layout::Tablet);
    const rodozidi::Size canvas = rodozidi::AppLauncher::canvasFor(phone ? rodozidi::AppLauncher::Layout::Phone
                                                                         : rodozidi::AppLauncher::Layout::Tablet);
    launcher.window().resize(static_cast<int>(canvas.width), static_cast<int>(canvas.height));
    launcher.window().show();
    // Tests run the program as a process and drive it by a script.
    const auto script = rodozidi::LauncherScript::fromEnvironment(launcher);
    if (script)
        script->start();
    return app.exec();
}
