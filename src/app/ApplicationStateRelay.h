// Turns Qt's application states into the delegate's life-cycle hooks: hidden
// or suspended is the background, inactive is the foreground without focus,
// active is the foreground with it. Quitting is the termination hook.
#pragma once

#include <Qt>

class QGuiApplication;

namespace rodozidi {

// The life-cycle hooks, in the platform's terms.
class ApplicationLifecycle {
public:
    virtual ~ApplicationLifecycle() = default;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void applicationDidBecomeActive() = 0;
    virtual void applicationWillResignActive() = 0;
    virtual void applicationWillTerminate() = 0;
};

class ApplicationStateRelay {
public:
    // The application starts in the foreground, not yet active.
    explicit ApplicationStateRelay(ApplicationLifecycle& delegate) : m_delegate(delegate) {}

    void stateChanged(Qt::ApplicationState state);
    void aboutToQuit();

    // Connects both to the application's signals; `relay` must outlive the
    // application object.
    static void connect(QGuiApplication& application, ApplicationStateRelay& relay);

private:
    static bool inBackground(Qt::ApplicationState state);

    ApplicationLifecycle& m_delegate;
    Qt::ApplicationState m_state { Qt::ApplicationInactive };
    bool m_quit { false };
};

} // namespace rodozidi
